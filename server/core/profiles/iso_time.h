// Reading the ISO-8601 texts of the profile's update history back into
// times (they are written with ops_support::isoText).
//
// Thread-safety: pure functions.
#pragma once

#include <optional>
#include <string_view>

#include "platform/store/value.h"

namespace quillmere::core {

// Reads "YYYY-MM-DDTHH:MM:SS[.fraction](Z|+hh:mm|-hh:mm)"; nullopt for
// anything else (such entries count as no time at all).
std::optional<store::Timestamp> parseIsoText(std::string_view text);

}  // namespace quillmere::core
