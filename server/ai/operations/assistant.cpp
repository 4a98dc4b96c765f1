/*
 * Answers a team member's question about an idea through the model. chatbotPrompt renders the
 * idea, its tasks with resolved assignee names and the query into instructions that ask for task
 * suggestions on lines beginning "TASK: ". getChatbotResponse sends that prompt through the
 * gateway, and splitAssistantAnswer moves those lines into suggestedTasks. Every result has the
 * {text, suggestedTasks} shape built by answer(). Empty replies and caught std::exceptions become
 * fixed answers, so callers get an answer rather than an exception in those cases.
 */
#include "ai/operations/assistant.h"

#include <cctype>

#include "ai/ai_call.h"
#include "ai/fields.h"
#include "ai/operations/prompt_lines.h"

namespace quillmere::ai {
namespace {

using store::Value;

constexpr std::string_view kTaskPrefix = "TASK: ";

std::string trim(std::string_view text) {
  auto begin = text.find_first_not_of(" \t\r\n\f\v");
  if (begin == std::string_view::npos) return {};
  auto end = text.find_last_not_of(" \t\r\n\f\v");
  return std::string(text.substr(begin, end - begin + 1));
}

// Resolves each assignee id by a linear scan of people. An id with no match, or a people value
// that is not a list, gives "Unknown", so ids [a, b] with only a known as "Lead" yield "Lead,
// Unknown".
std::string assigneeNames(const Value& task, const Value& people) {
  auto ids = textList(task, "assigneeIds");
  if (ids.empty()) return "Unassigned";
  std::vector<std::string> names;
  for (const auto& id : ids) {
    std::string name = "Unknown";
    if (people.isList()) {
      for (const auto& person : people.list()) {
        if (textOf(person, "id") == id) {
          name = textOf(person, "displayName");
          break;
        }
      }
    }
    names.push_back(name);
  }
  return join(names, ", ");
}

Value answer(std::string text, Value::List tasks = {}) {
  return Value::Map{{"text", std::move(text)}, {"suggestedTasks", std::move(tasks)}};
}

}  // namespace

std::string chatbotPrompt(const store::Value& idea, const store::Value& tasks,
                          const store::Value& people, const std::string& user_query) {
  std::vector<std::string> task_lines;
  if (tasks.isList()) {
    for (const auto& task : tasks.list()) {
      task_lines.push_back("- " + textOf(task, "description") +
                           " (Status: " + textOf(task, "status") +
                           ", Assigned to: " + assigneeNames(task, people) + ")");
    }
  }
  PromptLines p(6);
  p.add(
      "You are \"Ruvi\", an AI guide within a futuristic digital ecosystem called Quillmere. "
      "Your purpose is to provide clear, structured, and actionable advice to help users "
      "manage their projects. You are helpful, slightly futuristic in your tone, and very "
      "focused on execution and progress.");
  p.blank().add("You are currently assisting with the following idea:");
  p.add("- Idea Title: \"" + textOf(idea, "title") + "\"");
  p.add("- Overview: \"" + textOf(idea, "overview") + "\"");
  p.add("- Current Progress: " + textOrNumber(idea, "progressPercentage") + "% complete.");
  p.blank().add("Here is the list of tasks for this idea:");
  // The task lines follow the template's indentation on the first line only,
  // as they are one inserted block.
  p.add(join(task_lines, "\n"));
  p.blank().add("The user has just asked the following question: \"" + user_query + "\"");
  p.blank().add("Based on all this information, provide a helpful response.");
  p.add(
      "- If the user asks for task suggestions, what to do next, or to create new tasks, you "
      "MUST suggest 2-4 actionable tasks.");
  p.add(
      "- For each task suggestion, you MUST prefix it with \"TASK: \" on its own new line. For "
      "example:");
  p.add("  TASK: Design the login page mockup.");
  p.add("  TASK: Set up the database schema for user profiles.");
  p.add("- Do NOT suggest tasks for general questions about the project status or other topics.");
  p.add(
      "- Provide your main conversational response separately from the TASK suggestions. The "
      "conversational part should not contain the \"TASK: \" prefix.");
  p.add("- Structure your conversational text response using Markdown.");
  p.add("- Use headings like '## Current Status', '## Next Steps', or '## Suggestions'.");
  p.add("- Use bullet points (*) for lists.");
  p.add("- Use bold text (**) to highlight key tasks or items.");
  return p.finish();
}

store::Value splitAssistantAnswer(const std::string& text) {
  Value::List tasks;
  std::vector<std::string> kept;
  std::size_t start = 0;
  // Using <= and moving start to size+1 on the last piece makes the loop visit the final segment
  // even when it is empty; "Hi\nTASK: A" gives the lines "Hi" and "TASK: A", then stops.
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    auto line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? text.size() + 1 : end + 1;
    // The prefix must begin the line with exact case and spacing, so an indented "  TASK:" line
    // stays in the text; for "Hi\nTASK: A" the result is text "Hi" with tasks ["A"].
    if (line.starts_with(kTaskPrefix)) {
      tasks.emplace_back(trim(std::string_view(line).substr(kTaskPrefix.size())));
    } else {
      kept.push_back(std::move(line));
    }
  }
  // Removed task lines leave their neighbours joined directly; trimming drops blank lines left at
  // either end.
  return answer(trim(join(kept, "\n")), std::move(tasks));
}

store::Value assistantFailureAnswer(const std::string& message) {
  std::string folded = message;
  for (auto& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The safety check is case-insensitive and runs first, while "rate limit" is matched
  // case-sensitively on the original message.
  if (folded.find("safety") != std::string::npos) {
    return answer(
        "I'm sorry, I can't respond to that. It might be due to a safety filter. Could "
        "you please rephrase your question?");
  }
  if (message.find("rate limit") != std::string::npos) {
    return answer(
        "I'm currently experiencing high traffic. Please try asking again in a few "
        "moments.");
  }
  // Any other non-empty message is shown to the user as it is; only an empty one gets the generic
  // text.
  if (!message.empty()) return answer(message);
  return answer(
      "An error occurred while communicating with the AI guide. Please try again "
      "later.");
}

store::Value getChatbotResponse(const AiCall& call, const store::Value& idea,
                                const store::Value& tasks, const store::Value& people,
                                const std::string& user_query) {
  // A missing or non-map idea gives an empty id Value; the key uses only the id and the query, so
  // differing tasks or people do not change it.
  const Value id = idea.isMap() && idea.find("id") ? *idea.find("id") : Value();
  const Value query(user_query);
  const auto key = cacheKey("getChatbotResponse", {{"ideaId", &id}, {"userQuery", &query}});
  AiRequest request{
      .operation = "getChatbotResponse",
      .input =
          Value::Map{{"idea", idea}, {"tasks", tasks}, {"people", people}, {"userQuery", query}},
      .model = std::string(kModelFlash),
      .contents = chatbotPrompt(idea, tasks, people, user_query)};
  try {
    return call.gateway->sharedCall(call.account, key, [&] {
      auto text = call.send(request);
      // An empty reply is answered rather than thrown, so it never reaches reportError.
      if (text.empty()) {
        return answer(
            "I'm sorry, I couldn't generate a response. This might be due to a safety "
            "filter. Can you ask in a different way?");
      }
      return splitAssistantAnswer(text);
    });
  } catch (const std::exception& error) {
    // Only std::exception is caught; the error is reported before being converted into an answer.
    reportError("getChatbotResponse", error.what());
    return assistantFailureAnswer(error.what());
  }
}

}  // namespace quillmere::ai
