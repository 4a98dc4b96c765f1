// generateIdeaReport: sends the report request through the gateway (cached
// five minutes for a first analysis, shared only for a regeneration), with a
// 90-second time-out, and turns every failure into a message for the user.
#include "ai/operations/idea_report.h"

#include "ai/ai_call.h"
#include "ai/fields.h"
#include "platform/ops/operations.h"
#include "platform/store/value_json.h"

namespace quillmere::ai {
namespace {

// Passed to withTimeout along with kTimeoutMessage, bounding the model call at 90 seconds.
constexpr std::int64_t kReportTimeoutMs = 90'000;
constexpr const char* kTimeoutMessage =
    "Analysis is taking longer than expected. Please try again or simplify your idea "
    "description.";
constexpr const char* kEmptyMessage =
    "The AI analyst returned an empty response, likely due to a safety filter. Please try "
    "rephrasing your idea details.";
constexpr const char* kMalformedMessage =
    "The AI analyst returned a malformed report. Please try regenerating.";

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

// Checks run in order and the first match wins. Messages starting with "The AI analyst returned",
// such as kEmptyMessage and kMalformedMessage, pass through to the user unchanged, and anything
// unmatched gets the generic text.
std::string classifyReportFailure(const std::string& message) {
  if (contains(message, "API key not valid")) {
    return "The AI analyst is offline due to an invalid API key configuration.";
  }
  if (contains(message, "rate limit")) {
    return "The AI analyst is experiencing high traffic. Please try again in a few moments.";
  }
  if (contains(message, "taking too long")) {
    return "Analysis is taking too long. Please try simplifying your idea description or try "
           "again.";
  }
  if (message.starts_with("AI generation stopped") ||
      message.starts_with("The AI analyst returned")) {
    return message;
  }
  return "An error occurred while communicating with the AI analyst. The report could not be "
         "generated.";
}

store::Value postProcessIdeaReport(store::Value report) {
  // The report display reads the required members without checking them, so
  // an answer of another shape is refused like unparseable text.
  if (!report.isMap()) throw AiError(kMalformedMessage);
  for (const auto& member : ideaReportSchema().required) {
    if (!report.find(member)) throw AiError(kMalformedMessage);
  }
  auto& fields = report.map();
  auto blueprint = fields.find("executionBlueprint");
  // A blueprint that is absent or not a map leaves any top-level timeline and complexity
  // untouched.
  if (blueprint != fields.end() && blueprint->second.isMap()) {
    for (const char* member : {"timeline", "complexity"}) {
      const auto* value = blueprint->second.find(member);
      // The top level mirrors the blueprint: a member the blueprint lacks is erased from the top
      // level rather than left stale.
      if (value) {
        fields[member] = *value;
      } else {
        fields.erase(member);
      }
    }
  }
  return report;
}

store::Value generateIdeaReport(const AiCall& call, const store::Value& idea_data,
                                bool is_regeneration) {
  const store::Value flag(is_regeneration);
  const auto key =
      cacheKey("generateIdeaReport", {{"ideaData", &idea_data}, {"isRegeneration", &flag}});

  // The request is built only when a call is made: a cached answer costs
  // just the key.
  auto produce = [&]() -> store::Value {
    AiRequest request;
    request.operation = "generateIdeaReport";
    request.input = store::Value::Map{{"ideaData", idea_data}, {"isRegeneration", flag}};
    request.model = kModelPro;
    request.contents = ideaReportPrompt(idea_data, is_regeneration);
    request.config = GenerationConfig{.responseMimeType = "application/json",
                                      .responseSchema = ideaReportSchema(),
                                      .maxOutputTokens = 12000,
                                      .temperature = 0.8};
    // The lambda copies call and moves the request in, so the timed work holds its own data rather
    // than referring to locals of produce.
    auto text = withTimeout([call, request = std::move(request)] { return call.send(request); },
                            kReportTimeoutMs, kTimeoutMessage);
    if (text.empty()) throw AiError(kEmptyMessage);
    store::Value parsed;
    try {
      parsed = store::decodeJson(text);
    } catch (const std::exception& error) {
      // The raw text is reported with the parse error, while the user only gets the malformed
      // message.
      reportError("generateIdeaReport", error.what(), text);
      throw AiError(kMalformedMessage);
    }
    return postProcessIdeaReport(std::move(parsed));
  };

  try {
    // A regeneration uses sharedCall, which is given no cache lifetime, while a first analysis
    // uses cachedCall for five minutes; the flag is part of the key, so the two cases get
    // different keys.
    return is_regeneration ? call.gateway->sharedCall(call.account, key, produce)
                           : call.gateway->cachedCall(call.account, key, produce, 5 * kMinuteMs);
  } catch (const std::exception& error) {
    reportError("generateIdeaReport", error.what());
    auto message = classifyReportFailure(error.what());
    // The code follows the translated message: the high-traffic text, which comes from a "rate
    // limit" error, becomes kResourceExhausted, and every other failure becomes kUnavailable.
    auto code = contains(message, "high traffic") ? store::ErrorCode::kResourceExhausted
                                                  : store::ErrorCode::kUnavailable;
    throw ops::OperationError(code, message);
  }
}

}  // namespace quillmere::ai
