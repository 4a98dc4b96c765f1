/*
 * Picks a building type for an idea from its domains and offers that choice as two operations. The
 * default looks only at the first domain, mapping groups of domain constants to a type and falling
 * back to B::Default, which an empty list also gets. A non-empty chosen type always wins over the
 * default. Display names and descriptions come from a vocabulary table, with a fixed entry for
 * unknown types.
 */
#include "core/ideas/building_types.h"

#include <algorithm>

#include "core/ops_support/arguments.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::core::ideas {
namespace {

using ops_support::Arguments;
using ops_support::throwInvalid;
using store::Value;

const vocab::BuildingTypeText& textsOf(std::string_view type) {
  // Matches on each table entry's type field; an unknown type gets kUnknownBuildingTypeText
  // instead of an error.
  auto found = std::ranges::find(vocab::kBuildingTypeTexts, type, &vocab::BuildingTypeText::type);
  return found == vocab::kBuildingTypeTexts.end() ? vocab::kUnknownBuildingTypeText : *found;
}

std::vector<std::string> domainsArgument(const Arguments& args) {
  std::vector<std::string> domains;
  const auto* list = args.find("domains");
  if (!list) return domains;
  // At most 100 entries of at most 200 bytes each are allowed. A missing domains argument is an
  // empty list and so yields the default type.
  if (!list->isList() || list->list().size() > 100) throwInvalid("\"domains\" must be a list.");
  for (const auto& entry : list->list()) {
    if (!entry.isString() || entry.string().size() > 200) {
      throwInvalid("\"domains\" must hold texts.");
    }
    domains.push_back(entry.string());
  }
  return domains;
}

}  // namespace

std::string_view getDefaultBuildingType(std::span<const std::string> domains) {
  namespace D = vocab::Domain;
  namespace B = vocab::BuildingType;
  if (domains.empty()) return B::Default;
  const auto& first = domains.front();
  // Example: domains [Sales, Tech] give B::Business, because every entry after the first is
  // ignored.
  if (first == D::Tech || first == D::AIPrompting || first == D::Automation) return B::Tech;
  if (first == D::Creative || first == D::Marketing) return B::Creative;
  if (first == D::Strategy) return B::Research;
  if (first == D::Sales) return B::Business;
  if (first == D::Legal) return B::Legal;
  return B::Default;
}

std::string getBuildingTypeForIdea(const std::optional<std::string>& chosen,
                                   std::span<const std::string> domains) {
  if (chosen && !chosen->empty()) return *chosen;
  return std::string(getDefaultBuildingType(domains));
}

std::string_view getBuildingTypeDisplayName(std::string_view type) { return textsOf(type).name; }

std::string_view getBuildingTypeDescription(std::string_view type) {
  return textsOf(type).description;
}

void addBuildingTypeOperations(ops::Operations& ops) {
  ops.add("getDefaultBuildingType", [](const ops::CallContext&, const Value& data) -> Value {
    Arguments args(data, {"domains"});
    return getDefaultBuildingType(domainsArgument(args));
  });
  ops.add("getBuildingTypeForIdea", [](const ops::CallContext&, const Value& data) -> Value {
    Arguments args(data, {"chosenType", "domains"});
    return getBuildingTypeForIdea(args.optionalOneOf("chosenType", vocab::BuildingType::kAll),
                                  domainsArgument(args));
  });
}

}  // namespace quillmere::core::ideas
