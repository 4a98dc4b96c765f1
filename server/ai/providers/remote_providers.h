// The remote AI providers: a Gemini-style generate-content endpoint and an
// OpenAI-compatible chat-completions endpoint. Both answer with the text of
// the first candidate or choice ("" when the answer is empty or blocked) and
// word their failures so the operations' classification recognises them:
// "API key not valid", "rate limit", "deadline-exceeded". The key is sent in
// a header only, never logged and scrubbed from any message.
//
// Thread-safety: generate() may be called concurrently.
#pragma once

#include <cstdint>
#include <string>

#include "ai/ai_request.h"
#include "platform/store/value.h"

namespace quillmere::ai {

struct RemoteSettings {
  std::string base_url;  // without the trailing path, e.g. "https://host/api"
  std::string api_key;
  std::string model_pro;    // replaces "gemini-2.5-pro" when set
  std::string model_flash;  // replaces "gemini-flash-latest" when set
  std::int64_t deadline_ms = 70'000;
};

class GeminiProvider : public Provider {
 public:
  explicit GeminiProvider(RemoteSettings settings);
  std::string generate(const AiRequest& request) override;

 private:
  RemoteSettings settings_;
};

class OpenAiProvider : public Provider {
 public:
  explicit OpenAiProvider(RemoteSettings settings);
  std::string generate(const AiRequest& request) override;

 private:
  RemoteSettings settings_;
};

// Shared by both: the configured model name for an operation's identifier,
// and the classified failure for an unsuccessful HTTP answer.
std::string configuredModel(const RemoteSettings& settings, const std::string& model);
// A successful answer's body as a value; AiError when it is not JSON.
store::Value decodeAnswer(const std::string& body);
[[noreturn]] void throwProviderFailure(const RemoteSettings& settings, long status,
                                       const std::string& body);

}  // namespace quillmere::ai
