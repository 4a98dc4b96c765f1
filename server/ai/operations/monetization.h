// generateMonetizationPathways: 5-8 ways for an idea to earn money, scored
// and sorted; cached ten minutes per idea id, team size and revenue.
#pragma once

#include <cstdint>
#include <string>

#include "ai/schema.h"
#include "platform/store/value.h"

namespace quillmere::ai {

struct AiCall;

std::string monetizationPrompt(const store::Value& idea, double team_size, double current_revenue);
const Schema& monetizationSchema();
// The models of an answer with their ids ("model-<now_ms>-<position>"),
// missing lists as empty lists, sorted by suitability, highest first (ties
// keep the answer order). Throws AiError when there is no `models` list.
store::Value monetizationModels(const store::Value& answer, std::int64_t now_ms);
store::Value generateMonetizationPathways(const AiCall& call, const store::Value& idea,
                                          const store::Value& team_size,
                                          const store::Value& current_revenue);

}  // namespace quillmere::ai
