// generateIdeaReport: the idea analysis report — its prompt, answer schema,
// post-processing and the operation itself.
#pragma once

#include <string>

#include "ai/gateway.h"
#include "ai/schema.h"
#include "platform/store/value.h"

namespace quillmere::ai {

struct AiCall;

std::string ideaReportPrompt(const store::Value& idea_data, bool is_regeneration);
const Schema& ideaReportSchema();
// Copies the blueprint's timeline and complexity to the top level; throws
// AiError with the malformed-report message when the answer is not a report.
store::Value postProcessIdeaReport(store::Value report);

// The report, or throws ops::OperationError with a message for the user.
store::Value generateIdeaReport(const AiCall& call, const store::Value& idea_data,
                                bool is_regeneration);

// The classification of report failures into the messages users see.
std::string classifyReportFailure(const std::string& message);

}  // namespace quillmere::ai
