// The offline analyst's idea report: every required member filled from the
// idea's own fields — scores from a stated rubric over stage, completeness
// and specificity, domains from the text, blueprint and roadmap from domain
// templates. Deterministic; pure.
#pragma once

#include <cstdint>
#include <string>

#include "platform/store/value.h"

namespace quillmere::ai::offline {

store::Value offlineIdeaReport(const store::Value& idea, bool is_regeneration);

// "₹4,00,000": Indian digit grouping.
std::string formatRupees(std::int64_t amount);

}  // namespace quillmere::ai::offline
