/*
 * Sends an AiRequest to a generate-content endpoint and returns the answer's text. generate builds
 * the URL from the trimmed base address and the configured model name. It posts the JSON built by
 * requestBody with the key in a header, passes any non-200 status to throwProviderFailure, and
 * otherwise pulls the text out through answerText. The constructor removes trailing slashes so
 * joining the path never doubles them, and it refuses an empty base address.
 */
#include "ai/providers/http_post.h"
#include "ai/providers/remote_providers.h"
#include "platform/config.h"
#include "platform/store/value_json.h"

namespace quillmere::ai {
namespace {

// Builds the body by plain concatenation, with the contents as a single user part escaped by
// appendJsonString. generationConfig is written only when at least one of its members is set, so a
// config that only asks for search sends the tools member alone.
std::string requestBody(const AiRequest& request) {
  std::string body = R"({"contents":[{"role":"user","parts":[{"text":)";
  store::appendJsonString(body, request.contents);
  body += "}]}]";
  if (request.config) {
    const auto& config = *request.config;
    std::string generation;
    // Appends "name":json, with a comma before every member but the first; json must already be
    // encoded JSON, which is why the mime type is escaped into its own string first.
    auto member = [&](std::string_view name, const std::string& json) {
      generation += generation.empty() ? "" : ",";
      store::appendJsonString(generation, name);
      generation += ':' + json;
    };
    if (!config.responseMimeType.empty()) {
      std::string mime;
      store::appendJsonString(mime, config.responseMimeType);
      member("responseMimeType", mime);
    }
    if (config.responseSchema) member("responseSchema", schemaToGeminiJson(*config.responseSchema));
    if (config.maxOutputTokens) member("maxOutputTokens", std::to_string(*config.maxOutputTokens));
    if (config.temperature) member("temperature", store::encodeJson(*config.temperature));
    if (!generation.empty()) body += ",\"generationConfig\":{" + generation + "}";
    // The search tool goes at the top level of the body, beside generationConfig and not inside
    // it.
    if (config.googleSearch) body += R"(,"tools":[{"googleSearch":{}}])";
  }
  body += '}';
  return body;
}

// The text of the first candidate; "" when there is none (a blocked prompt)
// or it holds no text.
std::string answerText(const std::string& body) {
  // decodeAnswer throws AiError when the body is not JSON; every other unexpected shape below
  // gives "" instead.
  auto parsed = decodeAnswer(body);
  const auto* candidates = parsed.isMap() ? parsed.find("candidates") : nullptr;
  if (!candidates || !candidates->isList() || candidates->list().empty()) return {};
  const auto& first = candidates->list().front();
  const auto* content = first.isMap() ? first.find("content") : nullptr;
  const auto* parts = content && content->isMap() ? content->find("parts") : nullptr;
  std::string text;
  if (parts && parts->isList()) {
    for (const auto& part : parts->list()) {
      // Parts marked thought:true are skipped, so reasoning text never reaches the caller. Every
      // other string text part is joined in order; for example, parts "Hel" and "lo" give "Hello".
      const auto* thought = part.isMap() ? part.find("thought") : nullptr;
      if (thought && *thought == store::Value(true)) continue;
      const auto* piece = part.isMap() ? part.find("text") : nullptr;
      if (piece && piece->isString()) text += piece->string();
    }
  }
  return text;
}

}  // namespace

GeminiProvider::GeminiProvider(RemoteSettings settings) : settings_(std::move(settings)) {
  while (!settings_.base_url.empty() && settings_.base_url.back() == '/')
    settings_.base_url.pop_back();
  if (settings_.base_url.empty()) {
    throw platform::ConfigError("ai.base_url must be set for the gemini AI provider");
  }
}

std::string GeminiProvider::generate(const AiRequest& request) {
  auto url = settings_.base_url + "/v1beta/models/" + configuredModel(settings_, request.model) +
             ":generateContent";
  std::vector<std::string> headers{"Content-Type: application/json"};
  // With an empty key, no key header is sent at all.
  if (!settings_.api_key.empty()) headers.push_back("x-goog-api-key: " + settings_.api_key);
  auto reply = httpPostJson(url, headers, requestBody(request), settings_.deadline_ms);
  // throwProviderFailure never returns, so only a 200 answer reaches answerText.
  if (reply.status != 200) throwProviderFailure(settings_, reply.status, reply.body);
  return answerText(reply.body);
}

}  // namespace quillmere::ai
