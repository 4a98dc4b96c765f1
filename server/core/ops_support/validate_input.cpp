/*
 * Cleans and checks one user-supplied value before it is stored. validateInput reads the value as
 * text, treating non-text as "", and enforces required first. It then branches on options.type to
 * escape, pattern-match or strip tags. Finally it measures the sanitized result in UTF-16 units
 * against the optional bounds. requireValidInput turns a failed result into an invalid-argument
 * error through throwInvalid, and escapeHtml is also offered alone to callers needing the same
 * escaping.
 */
#include "core/ops_support/validate_input.h"

#include <regex>

#include "core/ops_support/arguments.h"

namespace quillmere::core::ops_support {
namespace {

// Empty or whitespace-only text counts as blank, so "  " fails a required field.
bool isBlank(std::string_view text) {
  return text.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos;
}

std::string trim(std::string_view text) {
  auto first = text.find_first_not_of(" \t\n\r\f\v");
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(" \t\n\r\f\v");
  return std::string(text.substr(first, last - first + 1));
}

std::string lower(std::string text) {
  for (auto& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Drops each "<...>" span. A '<' with no later '>' is kept, so "a<b" stays "a<b" and is later
// escaped to "a&lt;b".
std::string removeTags(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      auto close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        i = close + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

// Characters counted as the interface counts them (UTF-16 code units).
std::size_t lengthOf(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    // Continuation bytes (10xxxxxx) add nothing. A four-byte lead (0xF0 and up) adds 2, because
    // such a character is a surrogate pair in UTF-16: an emoji counts 2 and "é" counts 1.
    if ((byte & 0xC0) == 0x80) continue;
    units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

bool validUrl(std::string_view text) {
  static const std::regex pattern(R"(^[Hh][Tt][Tt][Pp][Ss]?://[^\s/?#]+([/?#]\S*)?$)");
  return std::regex_match(text.begin(), text.end(), pattern);
}

ValidationResult invalid(std::string error) { return {false, {}, std::move(error)}; }

}  // namespace

std::string escapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#x27;";
        break;
      case '/':
        out += "&#x2F;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

ValidationResult validateInput(const store::Value& value, const ValidateOptions& options) {
  const std::string text = value.isString() ? value.string() : std::string{};
  if (options.required && isBlank(text)) return invalid("This field is required");
  // An empty string is valid once not required and skips the length checks, so minLength never
  // rejects "". A non-text value falls through to the type branches.
  if (text.empty() && value.isString()) return {true, "", {}};

  std::string sanitized;
  if (options.type == "html") {
    sanitized = escapeHtml(text);
  } else if (options.type == "email") {
    static const std::regex pattern(R"(^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}$)");
    if (!value.isString() || !std::regex_match(text, pattern))
      return invalid("Invalid email format");
    // Stored lower-cased, so addresses differing only in case store the same text.
    sanitized = lower(trim(text));
  } else if (options.type == "url") {
    if (!value.isString() || !validUrl(trim(text))) return invalid("Invalid URL format");
    sanitized = trim(text);
  } else if (options.type == "username") {
    static const std::regex pattern(R"(^[A-Za-z0-9_-]{3,30}$)");
    if (!value.isString() || !std::regex_match(text, pattern)) {
      return invalid("Username must be 3-30 characters, alphanumeric with _ or -");
    }
    sanitized = trim(text);
  } else {
    sanitized = trim(escapeHtml(removeTags(text)));
  }

  // Measured after escaping, so under type "text" the input "a<b" becomes "a&lt;b" and counts 6.
  auto length = lengthOf(sanitized);
  if (options.minLength && length < *options.minLength) {
    return invalid("Minimum length is " + std::to_string(*options.minLength) + " characters");
  }
  if (options.maxLength && length > *options.maxLength) {
    return invalid("Maximum length is " + std::to_string(*options.maxLength) + " characters");
  }
  return {true, std::move(sanitized), {}};
}

std::string requireValidInput(const store::Value& value, const ValidateOptions& options) {
  auto result = validateInput(value, options);
  if (!result.isValid) throwInvalid(result.error);
  return result.sanitized;
}

}  // namespace quillmere::core::ops_support
