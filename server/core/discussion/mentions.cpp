/*
 * Finds "@" mentions in chat text and resolves each one to a team member. mentionTokens scans
 * every '@' and takes characters up to whitespace or one of @.,!?;: then drops empty tokens.
 * matchMention trims and ASCII-lowercases both sides and tries the members in order. It returns a
 * pointer into the caller's vector, which stays valid only while that vector is unchanged.
 */
#include "core/discussion/mentions.h"

#include <algorithm>

#include "platform/ascii_text.h"

namespace quillmere::core::discussion {
namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string trimmed(std::string_view text) {
  auto first = std::ranges::find_if_not(text, isSpace) - text.begin();
  auto last = text.size();
  while (last > static_cast<std::size_t>(first) && isSpace(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

std::string withoutSpaces(std::string text) {
  std::erase_if(text, isSpace);
  return text;
}

}  // namespace

std::vector<std::string> mentionTokens(std::string_view text) {
  std::vector<std::string> tokens;
  // Example "hi @ann, @@bob": "ann" stops at the comma, the first '@' of "@@" gives an empty token
  // that is skipped, and the next gives "bob".
  for (auto at = text.find('@'); at != std::string_view::npos; at = text.find('@', at + 1)) {
    auto end = at + 1;
    while (end < text.size() && !isSpace(text[end]) &&
           std::string_view("@.,!?;:").find(text[end]) == std::string_view::npos) {
      ++end;
    }
    auto token = trimmed(text.substr(at + 1, end - at - 1));
    if (!token.empty()) tokens.push_back(std::move(token));
  }
  return tokens;
}

const MentionCandidate* matchMention(std::string_view token,
                                     const std::vector<MentionCandidate>& members) {
  auto wanted = platform::asciiLower(trimmed(token));
  for (const auto& member : members) {
    auto name = platform::asciiLower(trimmed(member.displayName));
    // A member with a blank display name is skipped entirely, even when their username would
    // match.
    if (name.empty()) continue;
    auto first_word = name.substr(0, name.find_first_of(" \t\n\r"));
    // For display name "Ann Lee", the tokens "ann lee", "ann" and "annlee" all match.
    if (name == wanted || name.starts_with(wanted + " ") || first_word == wanted ||
        withoutSpaces(name) == withoutSpaces(wanted) ||
        (!member.username.empty() && platform::asciiLower(trimmed(member.username)) == wanted)) {
      return &member;
    }
  }
  return nullptr;
}

}  // namespace quillmere::core::discussion
