/*
 * Linear scans over the generated constants: isOneOf searches a value list, and progressPercentage
 * looks a stage up in kStages, falling back to 0.
 */
#include "core/vocabulary/vocabulary.h"

#include <algorithm>

namespace quillmere::core::vocab {

bool isOneOf(std::span<const std::string_view> values, std::string_view value) {
  return std::ranges::find(values, value) != values.end();
}

int progressPercentage(std::string_view stage) {
  for (const auto& info : kStages) {
    if (info.stage == stage) return info.percentage;
  }
  return 0;
}

}  // namespace quillmere::core::vocab
