// validateInput: the cleaning and checking of user text before it is stored
// (chat messages, comments). Types "text" (the default for any other name:
// tags removed, the rest escaped, trimmed), "html" (escaped only), "email",
// "url", "username". Lengths are measured after escaping.
//
// Thread-safety: pure function.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/value.h"

namespace quillmere::core::ops_support {

struct ValidateOptions {
  std::string type = "text";
  bool required = false;
  std::optional<std::size_t> minLength;
  std::optional<std::size_t> maxLength;
};

struct ValidationResult {
  bool isValid = false;
  std::string sanitized;  // when valid
  std::string error;      // when invalid
};

// `value` that is not text sanitizes to "" and fails every format test.
ValidationResult validateInput(const store::Value& value, const ValidateOptions& options);

// The escaping of validateInput: & < > " ' / as HTML entities.
std::string escapeHtml(std::string_view text);

// Throws OperationError(invalid-argument, the error) when invalid; returns the sanitized text.
std::string requireValidInput(const store::Value& value, const ValidateOptions& options);

}  // namespace quillmere::core::ops_support
