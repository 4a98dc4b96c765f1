// The shared vocabulary (generated constants) with the few lookups the
// operations need: membership of a value set and the stage percentages.
//
// Thread-safety: constants and pure functions.
#pragma once

#include <span>
#include <string_view>

#include "core/vocabulary/vocabulary.generated.h"

namespace quillmere::core::vocab {

// Whether `value` is one of `values` (the kAll list of an enumeration).
bool isOneOf(std::span<const std::string_view> values, std::string_view value);

// The progress percentage of a stage; 0 for a value outside the nine stages.
int progressPercentage(std::string_view stage);

}  // namespace quillmere::core::vocab
