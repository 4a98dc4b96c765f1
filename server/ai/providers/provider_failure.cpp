// What the remote providers have in common: model names and the wording of
// failed answers.
#include <algorithm>

#include "ai/providers/remote_providers.h"
#include "platform/store/value_json.h"

namespace quillmere::ai {
namespace {

std::string scrub(std::string text, const std::string& secret) {
  // An empty key leaves the text alone; searching for "" would match at every position.
  if (secret.empty()) return text;
  for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
    text.replace(at, secret.size(), "[key]");
  }
  return text;
}

// The message of an error answer: error.message of the usual JSON error
// body, else the start of the body.
std::string errorMessage(const std::string& body) {
  // Any decode failure falls through to the first 200 bytes of the body, so an HTML error page
  // still gives a short message.
  try {
    auto parsed = store::decodeJson(body);
    const auto* error = parsed.isMap() ? parsed.find("error") : nullptr;
    if (error && error->isMap()) {
      const auto* message = error->find("message");
      if (message && message->isString()) return message->string();
    }
    // A plain string in "error" is accepted as the message too.
    if (error && error->isString()) return error->string();
  } catch (const std::exception&) {
  }
  return body.substr(0, 200);
}

}  // namespace

store::Value decodeAnswer(const std::string& body) {
  try {
    return store::decodeJson(body);
  } catch (const std::exception&) {
    throw AiError("The AI provider sent an answer that is not JSON.");
  }
}

std::string configuredModel(const RemoteSettings& settings, const std::string& model) {
  // Only the two known identifiers are remapped, and only when their setting is non-empty. For
  // example, with model_pro set to "my-pro", kModelPro becomes "my-pro", while "x" stays "x".
  if (model == kModelPro && !settings.model_pro.empty()) return settings.model_pro;
  if (model == kModelFlash && !settings.model_flash.empty()) return settings.model_flash;
  return model;
}

void throwProviderFailure(const RemoteSettings& settings, long status, const std::string& body) {
  // The key is scrubbed before any branch, so no message thrown below can contain it.
  auto message = scrub(errorMessage(body), settings.api_key);
  // Checks run in order. A rate limit comes first, so a 429 whose body mentions a bad key still
  // reads as a rate limit. A body saying "API key not valid" is passed on as is. Then 401 and 403
  // are worded to contain that phrase, and 504 and 408 become deadline-exceeded like a transport
  // timeout.
  if (status == 429 || message.find("RESOURCE_EXHAUSTED") != std::string::npos) {
    throw AiError("AI provider rate limit exceeded: " + message);
  }
  if (message.find("API key not valid") != std::string::npos) throw AiError(message);
  if (status == 401 || status == 403) {
    throw AiError("API key not valid (the AI provider answered " + std::to_string(status) +
                  "): " + message);
  }
  if (status == 504 || status == 408) throw AiError("deadline-exceeded");
  throw AiError("The AI provider answered " + std::to_string(status) + ": " + message);
}

}  // namespace quillmere::ai
