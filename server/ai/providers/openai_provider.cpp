/*
 * Sends an AiRequest to an OpenAI-compatible chat-completions endpoint and returns the first
 * choice's message text. generate posts to base_url plus "/chat/completions" with the key as a
 * bearer token and puts the configured model name into the body. Any non-200 status goes to
 * throwProviderFailure; a 200 answer is read through answerText. The constructor trims trailing
 * slashes and refuses an empty base address, just as the Gemini provider does.
 */
#include "ai/providers/http_post.h"
#include "ai/providers/remote_providers.h"
#include "platform/config.h"
#include "platform/store/value_json.h"

namespace quillmere::ai {
namespace {

// The model travels in the body rather than the URL, and the contents become a single user
// message.
std::string requestBody(const AiRequest& request, const std::string& model) {
  std::string body = R"({"model":)";
  store::appendJsonString(body, model);
  body += R"(,"messages":[{"role":"user","content":)";
  store::appendJsonString(body, request.contents);
  body += "}]";
  if (request.config) {
    const auto& config = *request.config;
    if (config.maxOutputTokens)
      body += ",\"max_tokens\":" + std::to_string(*config.maxOutputTokens);
    if (config.temperature) body += ",\"temperature\":" + store::encodeJson(*config.temperature);
    // A schema wins over a JSON mime type. The schema is named after the operation, or "answer"
    // when the request names none.
    if (config.responseSchema) {
      std::string name;
      store::appendJsonString(name, request.operation.empty() ? "answer" : request.operation);
      body += R"(,"response_format":{"type":"json_schema","json_schema":{"name":)" + name +
              R"(,"schema":)" + schemaToJsonSchema(*config.responseSchema) + "}}";
    } else if (config.responseMimeType == "application/json") {
      body += R"(,"response_format":{"type":"json_object"})";
    }
    // Chat-completions endpoints have no standard web-search tool; a research
    // request goes out without one and the model answers from what it knows.
  }
  body += '}';
  return body;
}

std::string answerText(const std::string& body) {
  auto parsed = decodeAnswer(body);
  const auto* choices = parsed.isMap() ? parsed.find("choices") : nullptr;
  if (!choices || !choices->isList() || choices->list().empty()) return {};
  const auto& first = choices->list().front();
  const auto* reason = first.isMap() ? first.find("finish_reason") : nullptr;
  // An answer stopped by the content filter gives "", even if it carries partial content, so it
  // reads like a blocked prompt does for the Gemini provider.
  if (reason && *reason == store::Value("content_filter")) return {};
  const auto* message = first.isMap() ? first.find("message") : nullptr;
  const auto* content = message && message->isMap() ? message->find("content") : nullptr;
  // Content that is not a string, such as null, gives "".
  return content && content->isString() ? content->string() : std::string();
}

}  // namespace

OpenAiProvider::OpenAiProvider(RemoteSettings settings) : settings_(std::move(settings)) {
  // Trailing slashes are trimmed so the appended "/chat/completions" never follows a second slash.
  while (!settings_.base_url.empty() && settings_.base_url.back() == '/')
    settings_.base_url.pop_back();
  if (settings_.base_url.empty()) {
    throw platform::ConfigError("ai.base_url must be set for the openai AI provider");
  }
}

std::string OpenAiProvider::generate(const AiRequest& request) {
  std::vector<std::string> headers{"Content-Type: application/json"};
  if (!settings_.api_key.empty()) headers.push_back("Authorization: Bearer " + settings_.api_key);
  // The model identifier is mapped through the configured pro and flash names before it goes into
  // the body.
  auto reply = httpPostJson(settings_.base_url + "/chat/completions", headers,
                            requestBody(request, configuredModel(settings_, request.model)),
                            settings_.deadline_ms);
  if (reply.status != 200) throwProviderFailure(settings_, reply.status, reply.body);
  return answerText(reply.body);
}

}  // namespace quillmere::ai
