// getChatbotResponse: the assistant "Ruvi" answers a team member's question
// about an idea and offers the tasks it suggests. Never raises: every failure
// becomes an answer.
#pragma once

#include <string>

#include "platform/store/value.h"

namespace quillmere::ai {

struct AiCall;

std::string chatbotPrompt(const store::Value& idea, const store::Value& tasks,
                          const store::Value& people, const std::string& user_query);
// {text, suggestedTasks} from an answer: lines beginning exactly "TASK: "
// become tasks, the rest is the text.
store::Value splitAssistantAnswer(const std::string& answer);
// The answer for a failure with `message`.
store::Value assistantFailureAnswer(const std::string& message);
store::Value getChatbotResponse(const AiCall& call, const store::Value& idea,
                                const store::Value& tasks, const store::Value& people,
                                const std::string& user_query);

}  // namespace quillmere::ai
