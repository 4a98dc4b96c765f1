// Building types (`buildingTypeService`): the default kind of building for an
// idea's domains (only the first domain counts; `healthcare` is never a
// default), and the display names and descriptions of the types.
//
// Thread-safety: pure functions.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/ops/operations.h"

namespace quillmere::core::ideas {

std::string_view getDefaultBuildingType(std::span<const std::string> domains);
// The chosen type when there is one (non-empty), else the default for the domains.
std::string getBuildingTypeForIdea(const std::optional<std::string>& chosen,
                                   std::span<const std::string> domains);
std::string_view getBuildingTypeDisplayName(std::string_view type);
std::string_view getBuildingTypeDescription(std::string_view type);

// getDefaultBuildingType and getBuildingTypeForIdea as operations for the
// interface; open to every caller.
void addBuildingTypeOperations(ops::Operations& ops);

}  // namespace quillmere::core::ideas
