/*
 * Checks idea writes against one read-only table that has a rule for each writable field. A rule
 * gives the field's kind, its size or range bound, its allowed values, which writes may carry it
 * and the right updateIdea needs for it. checkIdeaFields looks up each incoming field by name,
 * refuses names that have no rule or are not allowed for this kind of write, and hands each value
 * to checkValue. checkValue checks the value by the rule's kind and throws invalid-argument at the
 * first failure. updateRightOf reads the same table, so a name without a rule gets kNever.
 */
#include "core/ideas/idea_fields.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/ops_support/arguments.h"
#include "core/ops_support/stored_address.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::core::ideas {
namespace {

using ops_support::throwInvalid;
using store::Value;

// Picks the branch of checkValue that applies. kRecordList shares its branch with kAttachments but
// skips the per-entry address checks.
enum class Kind {
  kText,
  kFlag,
  kInteger,
  kNumber,
  kOneOf,
  kTextList,
  kIdList,
  kRecord,
  kRecordList,
  kImageAddress,  // a text checked as an image address (stored_address.h)
  kAttachments,   // a list of records {name, type, dataUrl}
};

struct FieldRule {
  std::string_view name;
  Kind kind;
  // A bound of 0 on a text or list kind would refuse every non-empty value. Rules of kind kOneOf,
  // kFlag and kRecord leave it at 0 because their branches never read it.
  std::size_t max = 0;  // bytes of a text, entries of a list, or the integer's upper bound
  std::span<const std::string_view> values = {};  // kOneOf
  bool at_creation = true;                        // publish and draft may carry it
  bool on_update = true;                          // updateIdea may carry it
  UpdateRight right = UpdateRight::kOwnerOrEditor;
};

constexpr std::size_t kLongText = 50'000;
constexpr std::size_t kImage = 1024 * 1024;

// ruleFor searches this table one entry at a time, so its order carries no meaning. executorIds
// may hold one id and only at creation. editorIds and strategistIds may be written only on update
// and need the owner's right. financials has both flags false, so every write through
// checkIdeaFields refuses it.
const std::array kRules = {
    FieldRule{"title", Kind::kText, 500},
    FieldRule{"overview", Kind::kText, kLongText},
    FieldRule{"deliverables", Kind::kText, kLongText},
    FieldRule{"resourcesNeeded", Kind::kText, kLongText},
    FieldRule{"keyGoals", Kind::kText, kLongText},
    FieldRule{"phoneNumber", Kind::kText, 40},
    FieldRule{"deadline", Kind::kText, 40},
    FieldRule{"attachments", Kind::kAttachments, 5},
    FieldRule{"coverImageUrl", Kind::kImageAddress, kImage},
    FieldRule{"icUserId", Kind::kText, 128, {}, true, false},
    FieldRule{"status", Kind::kOneOf, 0, vocab::IdeaStatus::kAll, true, true, UpdateRight::kOwner},
    FieldRule{"visibility", Kind::kOneOf, 0, vocab::IdeaVisibility::kAll},
    FieldRule{"isConfidential", Kind::kFlag},
    FieldRule{"contributorInvolvement", Kind::kFlag},
    FieldRule{"joinability", Kind::kOneOf, 0, vocab::IdeaJoinability::kAll},
    FieldRule{"maxTeamSize", Kind::kInteger, 1000},
    FieldRule{"skillsRequired", Kind::kTextList, 50},
    FieldRule{"commitmentRequired", Kind::kOneOf, 0, vocab::CommitmentLevel::kAll},
    FieldRule{"progressStage", Kind::kOneOf, 0, vocab::IdeaProgressStage::kAll},
    FieldRule{"progressPercentage", Kind::kInteger, 100},
    FieldRule{"aiReport", Kind::kRecord},
    FieldRule{"detectedDomains", Kind::kTextList, 50},
    FieldRule{"publicSummary", Kind::kText, kLongText},
    FieldRule{"executorIds", Kind::kIdList, 1, {}, true, false},
    FieldRule{"editorIds", Kind::kIdList, 1000, {}, false, true, UpdateRight::kOwner},
    FieldRule{"strategistIds", Kind::kIdList, 1000, {}, false, true, UpdateRight::kOwner},
    FieldRule{
        "visionStudioVisibleToExecutors", Kind::kFlag, 0, {}, true, true, UpdateRight::kOwner},
    FieldRule{"researchLabVisibility", Kind::kRecord, 0, {}, true, true, UpdateRight::kOwner},
    FieldRule{"buildingType", Kind::kOneOf, 0, vocab::BuildingType::kAll},
    FieldRule{"streetAddress", Kind::kText, 200, {}, true, false},
    FieldRule{"buildingNumber", Kind::kInteger, 1'000'000'000, {}, true, false},
    FieldRule{"financials", Kind::kRecord, 0, {}, false, false},
};

// Returns null for a name with no rule. checkIdeaFields reports that as an unknown field, and
// updateRightOf turns it into kNever.
const FieldRule* ruleFor(std::string_view name) {
  auto found = std::ranges::find(kRules, name, &FieldRule::name);
  return found == kRules.end() ? nullptr : &*found;
}

std::string quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

void checkValue(const FieldRule& rule, const Value& value) {
  // Null passes every rule whatever its kind or bound, so a kFlag or kOneOf field may also be sent
  // as null.
  if (value.isNull()) return;  // an explicit empty value
  const auto name = quoted(rule.name);
  switch (rule.kind) {
    case Kind::kText:
    case Kind::kImageAddress:
      if (!value.isString()) throwInvalid(name + " must be a text.");
      // The bound counts bytes, not characters. A 500-byte title therefore holds fewer characters
      // when the text uses multi-byte letters.
      if (value.string().size() > rule.max) throwInvalid(name + " is too long.");
      if (rule.kind == Kind::kImageAddress) {
        ops_support::requireStorableAddress(value.string(), ops_support::AddressUse::kImage,
                                            rule.name);
      }
      return;
    case Kind::kFlag:
      if (value.type() != Value::Type::kBool) throwInvalid(name + " must be true or false.");
      return;
    case Kind::kInteger: {
      // A double counts as whole when a round trip through int64 leaves it unchanged. 3.0 passes,
      // while 3.5 comes back as 3 and fails.
      bool whole = value.type() == Value::Type::kInt ||
                   (value.type() == Value::Type::kDouble &&
                    value.real() == static_cast<double>(static_cast<std::int64_t>(value.real())));
      if (!whole) throwInvalid(name + " must be a whole number.");
      auto number = value.number();
      // The range is 0 to max, both ends included. For progressPercentage, 0 and 100.0 pass, and
      // -1 or 101 fail.
      if (number < 0 || number > static_cast<double>(rule.max)) {
        throwInvalid(name + " is out of range.");
      }
      return;
    }
    case Kind::kNumber:
      if (!value.isNumber()) throwInvalid(name + " must be a number.");
      return;
    case Kind::kOneOf:
      if (!value.isString() || !vocab::isOneOf(rule.values, value.string())) {
        throwInvalid(name + " has an unknown value.");
      }
      return;
    case Kind::kTextList:
    case Kind::kIdList:
      if (!value.isList()) throwInvalid(name + " must be a list.");
      if (value.list().size() > rule.max) throwInvalid(name + " holds too many entries.");
      for (const auto& entry : value.list()) {
        // Every entry is capped at 200 bytes, whatever the rule's max. For list kinds, max bounds
        // the number of entries instead.
        if (!entry.isString() || entry.string().size() > 200) {
          throwInvalid(name + " must hold short texts.");
        }
        // Entries of id lists must also pass requireValidId after the length check.
        if (rule.kind == Kind::kIdList) ops_support::requireValidId(entry.string(), rule.name);
      }
      return;
    case Kind::kRecord:
      if (!value.isMap()) throwInvalid(name + " must be a record.");
      return;
    case Kind::kRecordList:
    case Kind::kAttachments:
      if (!value.isList()) throwInvalid(name + " must be a list.");
      if (value.list().size() > rule.max) throwInvalid(name + " holds too many entries.");
      for (const auto& entry : value.list()) {
        if (!entry.isMap()) throwInvalid(name + " must hold records.");
        if (rule.kind != Kind::kAttachments) continue;
        // The interface links each file by its address; one that runs script would run it here.
        for (std::string_view field : {"dataUrl", "url"}) {
          // Both dataUrl and url are checked when present. A missing or null one is skipped, so an
          // entry without either passes.
          const auto* address = entry.find(field);
          if (!address || address->isNull()) continue;
          if (!address->isString()) throwInvalid(name + " must hold texts as addresses.");
          ops_support::requireStorableAddress(address->string(), ops_support::AddressUse::kFile,
                                              std::string(rule.name) + "." + std::string(field));
        }
      }
      return;
  }
}

}  // namespace

Value::Map checkIdeaFields(const Value& fields, IdeaWrite write) {
  if (!fields.isMap()) throwInvalid("The idea must be a record.");
  // The encoded size of the whole record is checked before the per-field loop, so a write can fail
  // here even when each field is within its own bound.
  ops_support::requireEncodedSize(fields, "idea");
  for (const auto& [name, value] : fields.map()) {
    const auto* rule = ruleFor(name);
    if (!rule) throwInvalid("Unknown idea field " + quoted(name) + ".");
    // kPublish and kDraft both read at_creation; only kUpdate reads on_update.
    bool allowed = write == IdeaWrite::kUpdate ? rule->on_update : rule->at_creation;
    if (!allowed) throwInvalid("The idea field " + quoted(name) + " cannot be written here.");
    checkValue(*rule, value);
  }
  // Every key has passed by this point, so the map is returned as given, with nothing normalized
  // or dropped.
  return fields.map();
}

UpdateRight updateRightOf(std::string_view field) {
  const auto* rule = ruleFor(field);
  // Unknown names get kNever, the strictest answer.
  return rule ? rule->right : UpdateRight::kNever;
}

}  // namespace quillmere::core::ideas
