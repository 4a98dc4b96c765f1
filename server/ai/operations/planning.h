// The planning AI operations: findSimilarIdea, generateTasksFromRoadmapStep,
// generateResourceSuggestions and summarizeResourceContent — prompts,
// schemas, post-processing and the operations.
#pragma once

#include <string>

#include "ai/schema.h"
#include "platform/store/value.h"

namespace quillmere::ai {

struct AiCall;

// findSimilarIdea: never raises; the not-similar result on any failure.
std::string similarityPrompt(const store::Value& new_idea, const store::Value& existing_ideas);
const Schema& similaritySchema();
store::Value notSimilarResult();
store::Value postProcessSimilarity(const store::Value& answer);
store::Value findSimilarIdea(const AiCall& call, const store::Value& new_idea,
                             const store::Value& existing_ideas);

// generateTasksFromRoadmapStep: cached five minutes.
std::string roadmapTasksPrompt(const store::Value& step);
store::Value generateTasksFromRoadmapStep(const AiCall& call, const store::Value& step);

// generateResourceSuggestions: cached ten minutes.
std::string resourceSuggestionsPrompt(const std::string& idea_title,
                                      const std::string& resources_needed);
const Schema& resourceSuggestionsSchema();
store::Value generateResourceSuggestions(const AiCall& call, const std::string& idea_title,
                                         const std::string& resources_needed);

// summarizeResourceContent: plain text, cached thirty minutes.
std::string resourceSummaryPrompt(const std::string& name, const std::string& description);
store::Value summarizeResourceContent(const AiCall& call, const std::string& name,
                                      const std::string& description);

}  // namespace quillmere::ai
