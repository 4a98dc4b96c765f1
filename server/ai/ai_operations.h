// The AI operations served at /v1/call/<name>: generateIdeaReport,
// findSimilarIdea, generateTasksFromRoadmapStep, generateResourceSuggestions,
// summarizeResourceContent, runResearchSweep, generateMonetizationPathways
// and getChatbotResponse.
//
// Every operation needs a signed-in caller (guests included: the create-idea
// flow is open to them); the tables and the hourly limit are per account.
// Operations naming an existing idea check that the caller may read it.
#pragma once

#include <cstddef>
#include <memory>

#include "ai/gateway.h"
#include "platform/config.h"
#include "platform/ops/operations.h"

namespace quillmere::ai {

// Larger inputs are refused before any prompt is built.
inline constexpr std::size_t kMaxAiInputBytes = 512 * 1024;

// Registers the operations with the provider the configuration names;
// returns their gateway.
std::shared_ptr<Gateway> addAiOperations(ops::Operations& operations,
                                         const platform::ServerConfig& config);
// The same over a given gateway (tests, benchmarks).
void addAiOperations(ops::Operations& operations, std::shared_ptr<Gateway> gateway);

}  // namespace quillmere::ai
