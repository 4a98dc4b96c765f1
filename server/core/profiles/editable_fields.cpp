/*
 * Validates one field of a self-service profile update against a fixed table. kFields pairs each
 * editable name with a Rule. checkEditableField looks the name up, refuses unknown names, and
 * dispatches on the rule to text, link, list, flag, hour or choice checks. Each failure goes
 * through refuse as an invalid-argument error quoting the field. kFieldNames is derived from the
 * same table at compile time, so editableProfileFields lists exactly the names checkEditableField
 * accepts.
 */
#include "editable_fields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/utf8_text.h"
#include "core/vocabulary/vocabulary.h"
#include "platform/ops/operations.h"

namespace quillmere::core {
namespace {

using store::Value;

enum class Rule { kName, kBio, kLink, kDomains, kFlag, kHours, kExecutorType, kCommitment };

struct EditableField {
  std::string_view name;
  Rule rule;
};

constexpr std::array kFields{
    EditableField{"displayName", Rule::kName},
    EditableField{"username", Rule::kName},
    EditableField{"portfolioUrl", Rule::kLink},
    EditableField{"avatarUrl", Rule::kLink},
    EditableField{"bio", Rule::kBio},
    // The executor profile.
    EditableField{"executorType", Rule::kExecutorType},
    EditableField{"domains", Rule::kDomains},
    EditableField{"commitment", Rule::kCommitment},
    EditableField{"availability", Rule::kHours},
    EditableField{"hasCompletedExecutorOnboarding", Rule::kFlag},
};

constexpr std::array<std::string_view, kFields.size()> kFieldNames = [] {
  std::array<std::string_view, kFields.size()> names{};
  for (std::size_t i = 0; i < kFields.size(); ++i) names[i] = kFields[i].name;
  return names;
}();

// Produces messages such as "\"bio\" must be a text of at most 2000 characters." Because it is
// noreturn, code after a refuse call runs only when the check passed.
[[noreturn]] void refuse(std::string_view name, std::string_view rule) {
  throw ops::OperationError(store::ErrorCode::kInvalidArgument,
                            "\"" + std::string(name) + "\" " + std::string(rule));
}

void checkText(std::string_view name, const Value& value, std::size_t max_characters) {
  if (!value.isString() || characterCount(value.string()) > max_characters) {
    refuse(name, "must be a text of at most " + std::to_string(max_characters) + " characters.");
  }
}

void checkChoice(std::string_view name, const Value& value,
                 std::span<const std::string_view> choices) {
  if (value.isString() && std::ranges::find(choices, value.string()) != choices.end()) return;
  std::string listed;
  // Builds the quoted list, so choices a and b give the message must be one of "a", "b".
  for (auto choice : choices)
    listed += (listed.empty() ? "\"" : ", \"") + std::string(choice) + "\"";
  refuse(name, "must be one of " + listed + ".");
}

}  // namespace

std::span<const std::string_view> editableProfileFields() { return kFieldNames; }

bool isSafeLink(std::string_view link) {
  // Any control character refuses the link, since browsers skip tabs and line breaks inside a
  // scheme.
  if (std::ranges::any_of(link, [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
      })) {
    return false;
  }
  while (!link.empty() && link.front() == ' ') link.remove_prefix(1);
  auto colon = link.find(':');
  // No colon, or a '/', '?' or '#' before the first colon, means an empty link or a relative path
  // such as "/a:b" or "page?x=1:2", and these are allowed.
  if (colon == std::string_view::npos || link.find_first_of("/?#") < colon) return true;
  std::string scheme(link.substr(0, colon));
  std::ranges::transform(scheme, scheme.begin(),
                         [](char c) { return static_cast<char>(std::tolower(c)); });
  return scheme == "http" || scheme == "https";
}

void checkEditableField(std::string_view name, const Value& value) {
  auto field = std::ranges::find(kFields, name, &EditableField::name);
  if (field == kFields.end()) refuse(name, "cannot be changed.");
  switch (field->rule) {
    case Rule::kName:
      return checkText(name, value, kMaxNameCharacters);
    case Rule::kBio:
      return checkText(name, value, kMaxBioCharacters);
    case Rule::kLink:
      // checkText refuses non-text first, so value.string() below is only reached for text.
      checkText(name, value, kMaxLinkCharacters);
      if (!isSafeLink(value.string())) refuse(name, "must be an http or https address.");
      return;
    case Rule::kDomains: {
      // Accepts at most kMaxListItems entries, each a known domain. An empty list is accepted.
      bool ok = value.isList() && value.list().size() <= kMaxListItems &&
                std::ranges::all_of(value.list(), [](const Value& item) {
                  return item.isString() && vocab::isOneOf(vocab::Domain::kAll, item.string());
                });
      if (!ok) refuse(name, "must be a list of domains of expertise.");
      return;
    }
    case Rule::kFlag:
      if (value.type() != Value::Type::kBool) refuse(name, "must be true or false.");
      return;
    case Rule::kHours: {
      // Only whole numbers pass: 8 is accepted, while 7.5 and 41 are refused. The range is checked
      // only once the value is known to be a whole number.
      bool whole = value.isNumber() && std::floor(value.number()) == value.number();
      if (!whole || value.number() < 0 || value.number() > 40) {
        refuse(name, "must be a whole number of hours from 0 to 40.");
      }
      return;
    }
    case Rule::kExecutorType:
      return checkChoice(name, value, vocab::ExecutorType::kAll);
    case Rule::kCommitment:
      return checkChoice(name, value, vocab::CommitmentLevel::kAll);
  }
}

}  // namespace quillmere::core
