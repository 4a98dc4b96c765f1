// AiRequest: what an operation hands to the provider — the generate-content
// request object (`model`, `contents`, `config`) plus the operation's name and
// inputs, which remote providers ignore and the offline analyst answers from.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/store/value.h"
#include "schema.h"

namespace quillmere::ai {

inline constexpr std::string_view kModelPro = "gemini-2.5-pro";
inline constexpr std::string_view kModelFlash = "gemini-flash-latest";

struct GenerationConfig {
  std::string responseMimeType;  // empty: absent
  std::optional<Schema> responseSchema;
  std::optional<int> maxOutputTokens;
  std::optional<double> temperature;
  bool googleSearch = false;  // `tools` holds the one web-search entry
};

struct AiRequest {
  std::string operation;
  store::Value input;
  std::string model;
  std::string contents;
  std::optional<GenerationConfig> config;
};

// A failed AI call. Its message is matched by the operations' error
// classification ("API key not valid", "rate limit", "deadline-exceeded"), so
// providers word their failures with those phrases.
class AiError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Generates the answer text for a request: "" for an empty or blocked answer;
// throws AiError on failure.
//
// Thread-safety: generate() may be called concurrently.
class Provider {
 public:
  virtual ~Provider() = default;
  virtual std::string generate(const AiRequest& request) = 0;
  // Whether calls cost something (count against the per-account hourly limit).
  virtual bool metered() const { return true; }
};

}  // namespace quillmere::ai
