// The offline analyst's answers to the smaller operations, each built from
// the operation's own inputs (see AiRequest::input). Deterministic; pure.
#pragma once

#include <string>

#include "platform/store/value.h"

namespace quillmere::ai::offline {

// {newIdea, existingIdeas (full records)} -> the similarity answer object.
store::Value offlineSimilarity(const store::Value& input);
// The roadmap step -> a list of 3-5 task descriptions.
store::Value offlineTasks(const store::Value& step);
// {ideaTitle, resourcesNeeded} -> suggestions from a built-in catalogue.
store::Value offlineSuggestions(const store::Value& input);
// {name, description} -> an extractive summary, marked as the analyst's.
std::string offlineSummary(const store::Value& input);
// {idea, teamSize, currentRevenue} -> {"models": [...]}.
store::Value offlineMonetization(const store::Value& input);
// {idea, tasks, people, userQuery} -> the guide's answer text with TASK lines.
std::string offlineGuideAnswer(const store::Value& input);

}  // namespace quillmere::ai::offline
