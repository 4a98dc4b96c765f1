/*
 * Implements four AI operations for planning: checking a new idea against existing ones, splitting
 * a roadmap step into tasks, suggesting tools, and summarizing a resource. Each operation builds
 * its prompt with PromptLines, wraps it in an AiRequest, and sends it through call.gateway under a
 * cache key. The JSON operations pair jsonConfig with a schema, decode the answer with askJson,
 * then check its shape. findSimilarIdea goes through sharedCall, and on any error it reports and
 * returns the not-similar result. The other three use cachedCall with lifetimes of five, ten and
 * thirty minutes, and turn failures into a kUnavailable OperationError through raise.
 */
#include "ai/operations/planning.h"

#include <cmath>

#include "ai/ai_call.h"
#include "ai/fields.h"
#include "ai/operations/prompt_lines.h"
#include "platform/ops/operations.h"
#include "platform/store/value_json.h"

namespace quillmere::ai {
namespace {

using store::Value;

// Asks for a JSON answer constrained by `schema`; every operation here uses it except the
// plain-text summary.
GenerationConfig jsonConfig(const Schema& schema) {
  return GenerationConfig{.responseMimeType = "application/json", .responseSchema = schema};
}

// Runs the request and parses its JSON answer; an empty answer fails with
// `empty_message`.
Value askJson(const AiCall& call, const AiRequest& request, const char* empty_message) {
  auto text = call.send(request);
  if (text.empty()) throw AiError(empty_message);
  // The decoded value's shape is not checked here; each caller checks it (isListOf,
  // postProcessSimilarity).
  return store::decodeJson(text);
}

// Logs the underlying error text under the operation's name, then throws a generic kUnavailable
// OperationError carrying only `message`, so the original detail reaches only the report. Being
// [[noreturn]] lets the catch blocks below end without a return statement.
[[noreturn]] void raise(const char* function, const std::exception& error, const char* message) {
  reportError(function, error.what());
  throw ops::OperationError(store::ErrorCode::kUnavailable, message);
}

// True only for a list whose every item has `type`; an empty list passes, so an empty task or
// suggestion answer is accepted as valid.
bool isListOf(const Value& value, Value::Type type) {
  if (!value.isList()) return false;
  for (const auto& item : value.list()) {
    if (item.type() != type) return false;
  }
  return true;
}

}  // namespace

// Titles, overviews and ids are inserted verbatim between quotes; ids go through textOrNumber so
// both text and numeric ids print.
std::string similarityPrompt(const store::Value& new_idea, const store::Value& existing_ideas) {
  PromptLines p(8);
  p.add(
      "You are an AI assistant for a platform called Quillmere that helps people collaborate "
      "on ideas. Your task is to prevent duplicate ideas by checking a new idea submission "
      "against a list of existing public ideas.");
  p.blank().add("**Similarity Levels:**");
  p.add(
      "- **Extreme (90-100%)**: Nearly identical ideas - same name, same concept, same "
      "approach. These should merge or one should join the other.");
  p.add(
      "- **Very High (85-89%)**: Almost the same idea with minor differences. Strong "
      "collaboration recommended.");
  p.add(
      "- **High (75-84%)**: Substantially similar - same core problem and solution approach. "
      "Collaboration recommended.");
  p.add("- **Below 75%**: Not similar enough to flag.");
  p.blank().add("**New Idea Submission:**");
  p.add("- Title: \"" + textOf(new_idea, "title") + "\"");
  p.add("- Overview: \"" + textOf(new_idea, "overview") + "\"");
  p.blank().add("**List of Existing Ideas:**");
  // When existing_ideas is not a list, no idea lines are written and the task section follows the
  // header directly.
  if (existing_ideas.isList()) {
    for (const auto& idea : existing_ideas.list()) {
      p.add("- ID: " + textOrNumber(idea, "id") + ", Title: \"" + textOf(idea, "title") +
            "\", Overview: \"" + textOf(idea, "overview") + "\"");
    }
  }
  p.blank().add("**Your Task:**");
  p.add(
      "Analyze the new idea against the list. Identify the ONE most similar existing idea, if "
      "any. Your response MUST be a JSON object that adheres to the provided schema.");
  p.blank().add("**Scoring Guidelines:**");
  p.add(
      "- 90-100%: Extreme similarity (same name/concept) → recommendation: \"join\" or "
      "\"merge\"");
  p.add("- 85-89%: Very high similarity → recommendation: \"join\" or \"collaborate\"");
  p.add("- 75-84%: High similarity → recommendation: \"collaborate\"");
  p.add("- Below 75%: Not similar enough → isSimilar: false");
  p.blank().add("**Response Requirements:**");
  p.add("- If similarity score is 75 or higher, set \"isSimilar\" to true");
  p.add("- Provide \"similarIdeaId\", \"similarityScore\" (0-100), and \"justification\"");
  p.add(
      "- Set \"similarityLevel\": \"extreme\" (90-100%), \"very-high\" (85-89%), or \"high\" "
      "(75-84%)");
  p.add(
      "- Set \"recommendation\": \"join\" (for 85%+), \"merge\" (for 95%+), or \"collaborate\" "
      "(for 75-84%)");
  p.add("- If score < 75, set \"isSimilar\" to false, and other fields to null/0");
  return p.finish();
}

// Built once on first use; only four fields are required, so the model may omit similarityLevel
// and recommendation and postProcessSimilarity fills them in from the score.
const Schema& similaritySchema() {
  static const Schema schema = Schema::object(
      {{"isSimilar", Schema::boolean()},
       {"similarIdeaId", Schema::string()},
       {"similarityScore", Schema::integer()},
       {"justification", Schema::string()},
       {"similarityLevel", Schema::string("Similarity level: \"extreme\" (90-100%), \"very-high\" "
                                          "(85-89%), or \"high\" (75-84%)")},
       {"recommendation", Schema::string("Recommendation: \"join\" (85%+), \"merge\" (95%+), or "
                                         "\"collaborate\" (75-84%)")}},
      {"isSimilar", "similarIdeaId", "similarityScore", "justification"});
  return schema;
}

// Returned both when there is nothing to compare against and when the operation fails, so callers
// cannot tell those cases apart.
store::Value notSimilarResult() {
  return Value::Map{{"isSimilar", false},
                    {"similarIdeaId", nullptr},
                    {"similarityScore", 0},
                    {"justification", nullptr}};
}

// Normalizes a decoded answer: anything other than an object throws AiError, which findSimilarIdea
// turns into the not-similar result.
store::Value postProcessSimilarity(const store::Value& answer) {
  if (!answer.isMap()) throw AiError("The similarity answer is not an object.");
  const auto* score_value = answer.find("similarityScore");
  // A missing, non-numeric or non-finite score counts as 0; otherwise it is rounded, e.g. 84.5
  // becomes 85.
  const std::int64_t score =
      score_value && score_value->isNumber() && std::isfinite(score_value->number())
          ? std::llround(score_value->number())
          : 0;
  // Fallback bands derived from the rounded score: 95 and above is extreme/merge, 85–94
  // very-high/join, 75–84 high/collaborate, and below 75 neither key is written. For example 87.6
  // rounds to 88 and gives "very-high" and "join".
  const char* level = score >= 95   ? "extreme"
                      : score >= 85 ? "very-high"
                      : score >= 75 ? "high"
                                    : nullptr;
  const char* advice = score >= 95   ? "merge"
                       : score >= 85 ? "join"
                       : score >= 75 ? "collaborate"
                                     : nullptr;
  // Empty or non-text values become null, so a blank id or justification from the model reads as
  // absent.
  auto text_or_null = [&](std::string_view key) -> Value {
    const auto* value = answer.find(key);
    return value && value->isString() && !value->string().empty() ? *value : Value();
  };
  const auto* similar = answer.find("isSimilar");
  // isSimilar is true only when the answer holds the boolean true exactly; it is taken from the
  // model and not recomputed from the score.
  Value::Map result{{"isSimilar", similar && *similar == Value(true)},
                    {"similarIdeaId", text_or_null("similarIdeaId")},
                    {"similarityScore", score},
                    {"justification", text_or_null("justification")}};
  // A non-empty level or recommendation from the model takes precedence over the one derived from
  // the score.
  auto answered_level = text_or_null("similarityLevel");
  if (!answered_level.isNull()) {
    result["similarityLevel"] = answered_level;
  } else if (level) {
    result["similarityLevel"] = level;
  }
  auto answered_advice = text_or_null("recommendation");
  if (!answered_advice.isNull()) {
    result["recommendation"] = answered_advice;
  } else if (advice) {
    result["recommendation"] = advice;
  }
  return result;
}

// A non-list or empty existing_ideas returns the not-similar result without calling the model.
store::Value findSimilarIdea(const AiCall& call, const store::Value& new_idea,
                             const store::Value& existing_ideas) {
  if (!existing_ideas.isList() || existing_ideas.list().empty()) return notSimilarResult();
  // The cache key covers the new idea but only the ids of existing ideas. Editing their titles or
  // overviews under the same ids reuses the key. Items that are not maps, or have no id,
  // contribute null.
  Value::List ids;
  for (const auto& idea : existing_ideas.list()) {
    const auto* id = idea.isMap() ? idea.find("id") : nullptr;
    ids.push_back(id ? *id : Value());
  }
  const Value id_list(std::move(ids));
  const auto key =
      cacheKey("findSimilarIdea", {{"newIdea", &new_idea}, {"existingIdeas", &id_list}});
  AiRequest request{.operation = "findSimilarIdea",
                    .input = Value::Map{{"newIdea", new_idea}, {"existingIdeas", existing_ideas}},
                    .model = std::string(kModelFlash),
                    .contents = similarityPrompt(new_idea, existing_ideas),
                    .config = jsonConfig(similaritySchema())};
  try {
    // Goes through sharedCall, which takes no lifetime, unlike the cachedCall operations below.
    return call.gateway->sharedCall(call.account, key, [&] {
      return postProcessSimilarity(
          askJson(call, request, "AI returned an empty response for similarity check."));
    });
  } catch (const std::exception& error) {
    reportError("findSimilarIdea", error.what());
    return notSimilarResult();
  }
}

std::string roadmapTasksPrompt(const store::Value& step) {
  PromptLines p(4);
  p.add(
      "As a project manager AI, break down the following high-level roadmap step into 3-5 "
      "smaller, actionable sub-tasks. Each sub-task should be a concise and clear instruction "
      "that can be placed on a Kanban board.");
  p.blank().add("Roadmap Step:");
  p.add("- Action: \"" + textOf(step, "action") + "\"");
  p.add("- Deliverable: \"" + textOf(step, "deliverable") + "\"");
  p.blank().add(
      "Return your response as a JSON array of strings, where each string is a task "
      "description.");
  return p.finish();
}

store::Value generateTasksFromRoadmapStep(const AiCall& call, const store::Value& step) {
  // The key is the whole step encoded as JSON rather than cacheKey, so any field of the step, not
  // only action and deliverable, changes it.
  const auto key = "generateTasksFromRoadmapStep:" + store::encodeJson(step);
  AiRequest request{.operation = "generateTasksFromRoadmapStep",
                    .input = step,
                    .model = std::string(kModelFlash),
                    .contents = roadmapTasksPrompt(step),
                    .config = jsonConfig(Schema::array(Schema::string()))};
  try {
    return call.gateway->cachedCall(
        call.account, key,
        [&] {
          auto tasks = askJson(call, request,
                               "The AI analyst returned an empty response for task generation.");
          // The answer must be a list of texts; anything else becomes AiError and then the generic
          // kUnavailable error through raise.
          if (!isListOf(tasks, Value::Type::kString)) {
            throw AiError("The task answer is not a list of texts.");
          }
          return tasks;
        },
        5 * kMinuteMs);
  } catch (const std::exception& error) {
    raise("generateTasksFromRoadmapStep", error,
          "An error occurred while generating tasks from the roadmap.");
  }
}

std::string resourceSuggestionsPrompt(const std::string& idea_title,
                                      const std::string& resources_needed) {
  PromptLines p(4);
  p.add(
      "Based on the following project idea, suggest 3-5 specific, real-world software tools, "
      "platforms, or services that would be useful. For each suggestion, provide a name, a "
      "brief description of why it's useful for this project, and a direct URL to its "
      "website.");
  p.blank().add("Project Title: \"" + idea_title + "\"");
  p.add("Resources Needed: \"" + resources_needed + "\"");
  p.blank().add("Return the response as a JSON array adhering to the provided schema.");
  return p.finish();
}

const Schema& resourceSuggestionsSchema() {
  static const Schema schema = Schema::array(Schema::object(
      {{"name", Schema::string("The name of the tool or service.")},
       {"description", Schema::string("A brief explanation of how this tool helps the project.")},
       {"url", Schema::string("The direct URL to the tool's website.")}},
      {"name", "description", "url"}));
  return schema;
}

// The two texts are wrapped as Values so the same objects feed both the cache key and the request
// input.
store::Value generateResourceSuggestions(const AiCall& call, const std::string& idea_title,
                                         const std::string& resources_needed) {
  const Value title(idea_title), resources(resources_needed);
  const auto key = cacheKey("generateResourceSuggestions",
                            {{"ideaTitle", &title}, {"resourcesNeeded", &resources}});
  AiRequest request{.operation = "generateResourceSuggestions",
                    .input = Value::Map{{"ideaTitle", title}, {"resourcesNeeded", resources}},
                    .model = std::string(kModelFlash),
                    .contents = resourceSuggestionsPrompt(idea_title, resources_needed),
                    .config = jsonConfig(resourceSuggestionsSchema())};
  try {
    return call.gateway->cachedCall(
        call.account, key,
        [&] {
          auto list = askJson(call, request, "The AI analyst returned an empty response.");
          // Only checks that each item is a record; the name, description and url inside are not
          // verified here.
          if (!isListOf(list, Value::Type::kMap)) {
            throw AiError("The suggestion answer is not a list of records.");
          }
          return list;
        },
        10 * kMinuteMs);
  } catch (const std::exception& error) {
    raise("generateResourceSuggestions", error,
          "An error occurred while generating resource suggestions.");
  }
}

std::string resourceSummaryPrompt(const std::string& name, const std::string& description) {
  PromptLines p(4);
  p.add(
      "Please provide a concise, one-paragraph summary of the following resource. Focus on its "
      "primary purpose and how it might be useful.");
  p.blank().add("Resource Name: \"" + name + "\"");
  p.add("Description: \"" + description + "\"");
  p.blank().add("Return only the summary as a single string.");
  return p.finish();
}

store::Value summarizeResourceContent(const AiCall& call, const std::string& name,
                                      const std::string& description) {
  const Value name_value(name), description_value(description);
  const auto key = cacheKey("summarizeResourceContent",
                            {{"name", &name_value}, {"description", &description_value}});
  // No config is set, so the answer is taken as plain text and stored as a text Value.
  AiRequest request{.operation = "summarizeResourceContent",
                    .input = Value::Map{{"name", name_value}, {"description", description_value}},
                    .model = std::string(kModelFlash),
                    .contents = resourceSummaryPrompt(name, description)};
  try {
    return call.gateway->cachedCall(
        call.account, key,
        [&] {
          auto text = call.send(request);
          // An empty summary throws, so nothing is cached and the caller gets kUnavailable through
          // raise.
          if (text.empty()) throw AiError("AI returned an empty summary.");
          return Value(std::move(text));
        },
        30 * kMinuteMs);
  } catch (const std::exception& error) {
    raise("summarizeResourceContent", error, "An error occurred while summarizing the resource.");
  }
}

}  // namespace quillmere::ai
