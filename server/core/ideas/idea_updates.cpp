// updateIdea, updateIdeaStatus, updateIdeaProgressStage, updateIdeaReport,
// updateExecutionRoadmap.
#include "core/files/file_claims.h"
#include "core/ideas/idea_access.h"
#include "core/ideas/idea_common.h"
#include "core/ideas/idea_fields.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::core::ideas {
namespace {

using namespace ops_support;
using store::Value;

// An empty list commits nothing; otherwise every field update goes into one batch on the same
// document, so the fields of one call are written together.
void writeFields(const ops::CallContext& ctx, const store::DocumentPath& path,
                 std::vector<store::FieldUpdate> updates) {
  if (updates.empty()) return;
  store::WriteBatch batch;
  batch.update(path, std::move(updates));
  ctx.store.commit(batch);
}

// Editors and strategists are chosen among the idea's executors.
void requireChosenAmongExecutors(const Value::Map& fields, const Value& idea) {
  // Both team fields are checked the same way: a field that is absent or not a list is skipped,
  // and any listed id that is not in the stored executorIds rejects the whole update with that
  // field's name in the message.
  for (std::string_view field : {"editorIds", "strategistIds"}) {
    auto found = fields.find(field);
    if (found == fields.end() || !found->second.isList()) continue;
    for (const auto& id : found->second.list()) {
      if (!listContains(idea, "executorIds", id.string())) {
        throwInvalid("Only members of the team can be chosen in \"" + std::string(field) + "\".");
      }
    }
  }
}

// A draft stays private until it is published, so a query for public ideas
// never reaches one; and a published idea never turns back into a draft.
void keepDraftsPrivate(const Value& idea, Value::Map& fields) {
  // The stored status decides was_draft, and is_draft keeps that value unless the update sets a
  // status. A non-string status counts as not a draft. For example, stored "active" with an update
  // status of draft throws. A stored draft updated with only a visibility is forced to Private. A
  // visibility that is not in the update is left untouched.
  bool was_draft = textField(idea, "status") == vocab::IdeaStatus::Draft;
  bool is_draft = was_draft;
  if (auto status = fields.find("status"); status != fields.end()) {
    is_draft = status->second.isString() && status->second.string() == vocab::IdeaStatus::Draft;
    if (is_draft && !was_draft) throwInvalid("A published idea cannot become a draft again.");
  }
  if (is_draft && fields.contains("visibility")) {
    fields["visibility"] = vocab::IdeaVisibility::Private;
  }
}

// The steps run in this order: check the arguments, work out and enforce the caller's right, apply
// the field rules, then write once. All checks come before the write, so a refused update writes
// nothing.
Value updateIdea(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "fields"});
  requireActiveAccount(ctx);
  auto idea = loadIdea(ctx.store, args.id("ideaId"), "Idea not found.");
  const auto* given = args.find("fields");
  if (!given) throwInvalid("\"fields\" is required.");
  // The fields are validated in update mode, and everything below works on this checked map rather
  // than on the raw argument.
  auto fields = checkIdeaFields(*given, IdeaWrite::kUpdate);

  // The needed right only ever rises, from kMember to kOwnerOrEditor to kOwner. A kOwner field is
  // never lowered again by a later kOwnerOrEditor field, so one owner-only field makes the whole
  // update owner-only whatever the map's order.
  auto needed = UpdateRight::kMember;
  for (const auto& [name, value] : fields) {
    auto right = updateRightOf(name);
    if (right == UpdateRight::kOwner) needed = UpdateRight::kOwner;
    if (right == UpdateRight::kOwnerOrEditor && needed == UpdateRight::kMember) {
      needed = UpdateRight::kOwnerOrEditor;
    }
  }
  // The needed value only ever holds one of these three rights, so exactly one check runs.
  if (needed == UpdateRight::kOwner) requireOwner(ctx.caller, idea.data);
  if (needed == UpdateRight::kOwnerOrEditor) requireOwnerOrEditor(ctx.caller, idea.data);
  if (needed == UpdateRight::kMember) requireMember(ctx.caller, idea.data);
  requireChosenAmongExecutors(fields, idea.data);
  // This runs before refreshKeywords and claimFiles, so they see the visibility it may have
  // rewritten. claimFiles also gets the stored data, so it can compare the new values with the
  // old.
  keepDraftsPrivate(idea.data, fields);
  refreshKeywords(idea.data, fields);
  files::claimFiles(ctx.store, ctx.caller.uid, idea.path, Value(fields), idea.data);

  // Each remaining field becomes a top-level field update, and its value is moved out of the map,
  // which is not used afterwards.
  std::vector<store::FieldUpdate> updates;
  for (auto& [name, value] : fields)
    updates.emplace_back(store::FieldPath({name}), std::move(value));
  writeFields(ctx, idea.path, std::move(updates));
  return Value();
}

// The status is checked against the vocabulary before the idea is loaded. The owner check here
// also lets administrators through.
Value updateIdeaStatus(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "status"});
  requireActiveAccount(ctx);
  auto status = args.oneOf("status", vocab::IdeaStatus::kAll);
  auto idea = loadIdea(ctx.store, args.id("ideaId"), "Idea not found.");
  requireOwner(ctx.caller, idea.data, /*admin_allowed=*/true);
  // This one-entry map has no visibility key, so keepDraftsPrivate only enforces the
  // no-return-to-draft rule here. The map is then dropped.
  Value::Map change{{"status", status}};
  keepDraftsPrivate(idea.data, change);
  // Any status other than active is written directly, with no limit check and no transaction.
  if (status != vocab::IdeaStatus::Active) {
    writeFields(ctx, idea.path, {store::FieldUpdate("status", status)});
    return Value();
  }
  // Becoming active again counts against the owner's active-idea limit.
  ctx.store.runTransaction([&](store::Transaction& tx) {
    auto current = tx.get(idea.path);
    if (!current) throw ops::OperationError(store::ErrorCode::kNotFound, "Idea not found.");
    const auto* owner = current->data.find("icUserId");
    const auto* was = current->data.find("status");
    bool active = was && was->isString() && was->string() == vocab::IdeaStatus::Active;
    if (!active && owner && owner->isString()) requireRoomForAnotherActiveIdea(tx, owner->string());
    tx.update(idea.path, {store::FieldUpdate("status", status)});
  });
  return Value();
}

// The percentage is always derived from the stage and written in the same batch, so the two fields
// cannot disagree after this call.
Value updateIdeaProgressStage(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "stage"});
  requireActiveAccount(ctx);
  auto stage = args.oneOf("stage", vocab::IdeaProgressStage::kAll);
  auto idea = loadIdea(ctx.store, args.id("ideaId"), "Idea not found.");
  requireOwnerOrEditor(ctx.caller, idea.data);
  writeFields(ctx, idea.path,
              {store::FieldUpdate("progressStage", stage),
               store::FieldUpdate("progressPercentage", vocab::progressPercentage(stage))});
  return Value();
}

// The report must be a record. It is written as the whole aiReport value, so it also replaces any
// executionRoadmap stored inside aiReport.
Value updateIdeaReport(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "report"});
  requireActiveAccount(ctx);
  const auto& report = args.record("report");
  auto idea = loadIdea(ctx.store, args.id("ideaId"), "Idea not found.");
  requireOwnerOrEditor(ctx.caller, idea.data);
  writeFields(ctx, idea.path, {store::FieldUpdate("aiReport", report)});
  return Value();
}

// A missing roadmap becomes a null value, and its encoded size is checked before the idea is read.
Value updateExecutionRoadmap(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "roadmap"});
  requireActiveAccount(ctx);
  const auto* roadmap = args.find("roadmap");
  Value copy = roadmap ? *roadmap : Value();
  requireEncodedSize(copy, "roadmap");
  auto idea = loadIdea(ctx.store, args.id("ideaId"), "Idea not found to update roadmap.");
  requireOwnerOrEditor(ctx.caller, idea.data);
  const auto* current = idea.data.find("aiReport");
  // An existing aiReport map keeps its other keys. A missing or non-map aiReport is replaced by a
  // fresh map holding only executionRoadmap.
  Value report = current && current->isMap() ? *current : Value(Value::Map{});
  report.map()["executionRoadmap"] = std::move(copy);
  writeFields(ctx, idea.path, {store::FieldUpdate("aiReport", std::move(report))});
  return Value();
}

}  // namespace

// These names are the ones clients call, each mapped to the handler above.
void addUpdateOperations(ops::Operations& ops) {
  ops.add("updateIdea", updateIdea);
  ops.add("updateIdeaStatus", updateIdeaStatus);
  ops.add("updateIdeaProgressStage", updateIdeaProgressStage);
  ops.add("updateIdeaReport", updateIdeaReport);
  ops.add("updateExecutionRoadmap", updateExecutionRoadmap);
}

}  // namespace quillmere::core::ideas
