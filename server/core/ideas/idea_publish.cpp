// publishIdea and saveIdeaDraft.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>
#include <regex>

#include "city/street_address.h"
#include "core/files/file_claims.h"
#include "core/ideas/building_types.h"
#include "core/ideas/idea_access.h"
#include "core/ideas/idea_common.h"
#include "core/ideas/idea_fields.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "core/ops_support/records.h"
#include "core/ops_support/side_effects.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::core::ideas {
namespace {

using namespace ops_support;
using store::FieldTransform;
using store::Value;

// XP given for a publication. It is awarded inside the same transaction that creates the idea.
constexpr int kPublishXp = 100;
// The upper end of a prefix range over texts.
constexpr std::string_view kPrefixEnd = "\xEF\xA3\xBF";  // U+F8FF

// The creator may name only themself as owner and, at creation, as the only executor.
void checkCreatorFields(const Value::Map& fields, const api::Caller& caller) {
  // An icUserId that is present and not null must be the caller's id. Each executorIds entry must
  // be the caller's id too, and an empty list passes.
  if (auto found = fields.find("icUserId"); found != fields.end() && !found->second.isNull()) {
    if (found->second.string() != caller.uid) throwDenied("You can only create ideas as yourself.");
  }
  if (auto found = fields.find("executorIds"); found != fields.end() && found->second.isList()) {
    for (const auto& entry : found->second.list()) {
      if (entry.string() != caller.uid) {
        throwDenied("A new idea's team can only start with its Idea Contributor.");
      }
    }
  }
}

// A field set to null counts as absent, the same as a missing field.
const Value* present(const Value::Map& fields, std::string_view name) {
  auto found = fields.find(name);
  return found == fields.end() || found->second.isNull() ? nullptr : &found->second;
}

std::vector<std::string> skillsOf(const Value::Map& fields) {
  std::vector<std::string> skills;
  if (const auto* list = present(fields, "skillsRequired")) {
    for (const auto& entry : list->list()) skills.push_back(entry.string());
  }
  return skills;
}

// The highest building number given on a street, kept in
// streets/<street name> so that numbering a building reads one document
// instead of every idea on the street.
struct StreetRecord {
  store::DocumentPath path;
  std::int64_t last_number;
};

// `streetAddress` and `buildingNumber`: the given ones, else the next number
// on the street of the first required skill. Read inside the transaction, so
// two publications on one street conflict and the later one is retried.
// Returns the street's record to write, if it changes. A street without a
// record yet (its ideas came before records) is counted from its ideas.
std::optional<StreetRecord> placeOnStreet(Value::Map& doc, store::Transaction& tx) {
  const auto* given_address = present(doc, "streetAddress");
  const auto* given_number = present(doc, "buildingNumber");
  if (given_address && given_number) return std::nullopt;
  auto skills = skillsOf(doc);
  // Example: with skillsRequired ["design", …], the street comes from "design". With no skills it
  // comes from the Tech domain.
  std::string domain = skills.empty() ? std::string(vocab::Domain::Tech) : skills.front();
  auto street = city::getStreetNameForDomain(domain);
  auto record = store::CollectionPath::parse("streets").document(street);
  std::vector<std::int64_t> used;
  // With a street record, only its last number is used. Without one, every idea whose
  // streetAddress lies in the range [street, street + U+F8FF) is read, which covers addresses that
  // begin with the street name.
  if (auto known = tx.get(record)) {
    if (const auto* last = known->data.find("lastBuildingNumber"); last && last->isNumber()) {
      used.push_back(static_cast<std::int64_t>(last->number()));
    }
  } else {
    store::Query query{store::CollectionPath::parse("ideas")};
    query.where("streetAddress", store::FilterOp::kGreaterOrEqual, street)
        .where("streetAddress", store::FilterOp::kLess, street + std::string(kPrefixEnd));
    for (const auto& idea : tx.query(query)) {
      if (const auto* number = idea.data.find("buildingNumber"); number && number->isNumber()) {
        used.push_back(static_cast<std::int64_t>(number->number()));
      }
    }
  }
  // A number the client gave is kept. Only the address is generated around it.
  auto number = given_number ? static_cast<std::int64_t>(given_number->number())
                             : city::getNextBuildingNumber(used);
  doc["buildingNumber"] = number;
  if (!given_address) doc["streetAddress"] = city::generateStreetAddress(domain, number);
  // Example: the record says 12 and the client gave 7, so the record stays 12. If the client gave
  // 20, it becomes 20. The record is returned whenever placement ran, even if the value is
  // unchanged.
  std::int64_t last = used.empty() ? 0 : *std::ranges::max_element(used);
  return StreetRecord{record, std::max(last, number)};
}

// The record publishIdea stores, without createdAt (a server time).
Value::Map publishedRecord(Value::Map fields, const api::Caller& caller) {
  // The owner is always the caller, whatever the fields said.
  fields["icUserId"] = caller.uid;
  const Value* report = present(fields, "aiReport");
  const Value* summary = report ? report->find("summary") : nullptr;
  // The public summary comes from the AI report's summary when it is non-empty text, otherwise
  // from the overview. With neither, any client-given publicSummary is removed.
  if (summary && summary->isString() && !summary->string().empty()) {
    fields["publicSummary"] = *summary;
  } else if (const auto* overview = present(fields, "overview")) {
    fields["publicSummary"] = *overview;
  } else {
    fields.erase("publicSummary");
  }
  if (!present(fields, "buildingType")) {
    fields["buildingType"] = getBuildingTypeForIdea(std::nullopt, skillsOf(fields));
  }
  if (!present(fields, "detectedDomains") && report) {
    if (const auto* detected = report->find("detectedDomains"))
      fields["detectedDomains"] = *detected;
  }
  fields["aiReport"] = report ? *report : Value();
  fields["status"] = vocab::IdeaStatus::Active;
  fields["reportCount"] = 0;
  fields["reportedBy"] = Value::List{};
  const auto* confidential = present(fields, "isConfidential");
  // A confidential idea is published as private. Every other idea is published as public.
  fields["visibility"] = confidential && confidential->boolean() ? vocab::IdeaVisibility::Private
                                                                 : vocab::IdeaVisibility::Public;
  fields["likes"] = Value::List{};
  fields["dislikes"] = Value::List{};
  fields["researchLabVisibility"] = defaultResearchLabVisibility();
  // Keywords are built from the new fields alone, with an empty map standing for the previous
  // data.
  refreshKeywords(Value::Map{}, fields);
  return fields;
}

store::DocumentPath receiptPath(const api::Caller& caller, const std::string& key) {
  // The key becomes part of a document id, so it is restricted to 8 to 64 letters, digits, - or _.
  // The caller's uid prefix keeps one user's keys apart from another's.
  static const std::regex pattern("^[A-Za-z0-9_-]{8,64}$");
  if (!std::regex_match(key, pattern)) {
    throwInvalid("\"idempotencyKey\" must be 8 to 64 letters, digits, - or _.");
  }
  return store::CollectionPath::parse("operationReceipts").document(caller.uid + "_" + key);
}

Value publishIdea(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"idea", "idempotencyKey"});
  auto me = requireActiveAccount(ctx);
  requireNotRestricted(me, vocab::UserRestriction::CreateIdeas);
  const auto& idea = args.find("idea");
  if (!idea) throwInvalid("\"idea\" is required.");
  auto fields = checkIdeaFields(*idea, IdeaWrite::kPublish);
  checkCreatorFields(fields, ctx.caller);
  // Attachments and the cover may be files of the file store: only the author's own uploads.
  auto new_idea = store::CollectionPath::parse("ideas").document(store::generateId());
  files::claimFiles(ctx.store, ctx.caller.uid, new_idea, Value(fields));
  auto key = args.optionalText("idempotencyKey", 64);
  std::optional<store::DocumentPath> receipt;
  if (key) receipt = receiptPath(ctx.caller, *key);

  std::string idea_id;
  ctx.store.runTransaction([&](store::Transaction& tx) {
    // A receipt for this key means an earlier call already published. The call returns that idea's
    // id and creates nothing.
    if (receipt) {
      if (auto earlier = tx.get(*receipt)) {
        idea_id = ops_support::textField(earlier->data, "ideaId");
        return;
      }
    }
    // A result of 0 marks the caller's first active idea, and that is passed on with the XP award.
    bool first = requireRoomForAnotherActiveIdea(tx, ctx.caller.uid) == 0;
    auto doc = publishedRecord(fields, ctx.caller);
    auto street = placeOnStreet(doc, tx);
    ctx.effects.awardXp(tx, {XpAward{ctx.caller.uid, kPublishXp, first}});
    tx.create(new_idea, std::move(doc), {FieldTransform::serverTimestamp("createdAt")});
    idea_id = std::string(new_idea.id());
    // The street's highest number is written in the same transaction as the idea, so a concurrent
    // publication on the street conflicts and is retried.
    if (street) tx.set(street->path, Value::Map{{"lastBuildingNumber", street->last_number}});
    if (receipt) {
      // The receipt is created with the idea, so a repeat call with the same key finds it. Created
      // with create, so two racing calls cannot both write it.
      tx.create(
          *receipt,
          Value::Map{{"operation", "publishIdea"}, {"uid", ctx.caller.uid}, {"ideaId", idea_id}},
          {FieldTransform::serverTimestamp("createdAt")});
    }
  });

  // Read again after the commit, so the result includes the server-set createdAt. On a repeated
  // key it is the earlier idea.
  auto stored = ctx.store.get(ideaPath(idea_id));
  if (!stored) throwNotFound("The published idea no longer exists.");
  return withId(*stored);
}

Value saveIdeaDraft(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"fields", "ownerId", "draftId"});
  auto me = requireActiveAccount(ctx);
  requireSelf(ctx.caller, args.id("ownerId"));
  requireNotRestricted(me, vocab::UserRestriction::CreateIdeas);
  const auto* given = args.find("fields");
  if (!given) throwInvalid("\"fields\" is required.");
  auto fields = checkIdeaFields(*given, IdeaWrite::kDraft);
  checkCreatorFields(fields, ctx.caller);
  // A draft may not carry any status other than "draft".
  if (const auto* status = present(fields, "status");
      status && status->string() != vocab::IdeaStatus::Draft) {
    throwInvalid("A draft keeps the status \"draft\".");
  }

  store::WriteBatch batch;
  if (auto draft_id = args.optionalId("draftId")) {
    // An existing draft can be saved only by its owner, and only while its status is still draft.
    auto draft = loadIdea(ctx.store, *draft_id, "Draft not found.");
    requireOwner(ctx.caller, draft.data);
    // A published idea changes through updateIdea, which guards its team,
    // address and status; saving it "as a draft" would bypass that.
    if (textField(draft.data, "status") != vocab::IdeaStatus::Draft) {
      throwDenied("Only a draft can be saved as a draft.");
    }
    // A draft stays private until it is published (see ideas_read_rule.cpp).
    if (fields.contains("visibility")) fields["visibility"] = vocab::IdeaVisibility::Private;
    files::claimFiles(ctx.store, ctx.caller.uid, draft.path, Value(fields), draft.data);
    // Keywords are recomputed against the stored data, since only the given fields are updated.
    refreshKeywords(draft.data, fields);
    std::vector<store::FieldUpdate> updates;
    for (auto& [name, value] : fields) {
      updates.emplace_back(store::FieldPath({name}), std::move(value));
    }
    // Only the fields sent are written. An empty field set commits an empty batch and still
    // returns the id.
    if (!updates.empty()) batch.update(draft.path, std::move(updates));
    ctx.store.commit(batch);
    return *draft_id;
  }

  // These defaults overwrite any client values, so a new draft always starts owned by the caller,
  // private, with an empty team and at the idea collection stage.
  fields["icUserId"] = ctx.caller.uid;
  fields["status"] = vocab::IdeaStatus::Draft;
  fields["progressStage"] = vocab::IdeaProgressStage::IdeaCollection;
  fields["progressPercentage"] =
      vocab::progressPercentage(vocab::IdeaProgressStage::IdeaCollection);
  fields["executorIds"] = Value::List{};
  fields["requestedExecutorIds"] = Value::List{};
  fields["visibility"] = vocab::IdeaVisibility::Private;
  fields["likes"] = Value::List{};
  fields["dislikes"] = Value::List{};
  fields["researchLabVisibility"] = defaultResearchLabVisibility();
  refreshKeywords(Value::Map{}, fields);
  auto path = store::CollectionPath::parse("ideas").document(store::generateId());
  // Files are claimed for the new id before the draft exists. Only the author's own uploads may be
  // attached.
  files::claimFiles(ctx.store, ctx.caller.uid, path, Value(fields));
  batch.create(path, std::move(fields), {FieldTransform::serverTimestamp("createdAt")});
  ctx.store.commit(batch);
  return std::string(path.id());
}

}  // namespace

// Registers publishing and draft saving under their operation names.
void addPublishOperations(ops::Operations& ops) {
  ops.add("publishIdea", publishIdea);
  ops.add("saveIdeaDraft", saveIdeaDraft);
}

}  // namespace quillmere::core::ideas
