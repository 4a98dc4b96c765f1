/*
 * Turns texts into search prefixes. addText splits on every character other than ASCII letters and
 * digits, lower-cases each word and emits each prefix of three or more characters. A set shared
 * across all sources keeps each prefix once, in first-met order. keywordsAfterWrite lays the
 * written fields over the stored record before building.
 */
#include "core/search_keywords.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

namespace quillmere::core {
namespace {

constexpr std::array<std::string_view, 14> kStopWords = {
    "a", "an", "the", "in", "on", "for", "with", "is", "are", "was", "were", "it", "of", "to"};

void addText(std::string_view text, std::vector<std::string>& out, std::set<std::string>& seen) {
  std::string word;
  auto flush = [&] {
    // Of the stop words, only those longer than two letters ("the", "for", "with", "are", "was",
    // "were") are ever reached here; "search" yields "sea", "sear", "searc" and "search".
    if (word.size() > 2 && std::ranges::find(kStopWords, word) == kStopWords.end()) {
      for (std::size_t length = 3; length <= word.size(); ++length) {
        auto prefix = word.substr(0, length);
        if (seen.insert(prefix).second) out.push_back(prefix);
      }
    }
    word.clear();
  };
  for (char c : text) {
    // Bytes outside ASCII, including every byte of a UTF-8 character, end a word, so an accented
    // word splits in two.
    char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) {
      word += lower;
    } else {
      flush();
    }
  }
  flush();
}

}  // namespace

std::vector<std::string> buildKeywords(const store::Value::List& sources) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const auto& source : sources) {
    if (source.isString()) addText(source.string(), out, seen);
    if (source.isList()) {
      for (const auto& entry : source.list()) {
        if (entry.isString()) addText(entry.string(), out, seen);
      }
    }
  }
  return out;
}

std::optional<store::Value::List> keywordsAfterWrite(const store::Value& stored,
                                                     const store::Value::Map& fields,
                                                     std::span<const std::string_view> sources) {
  if (std::ranges::none_of(sources, [&](auto name) { return fields.contains(name); })) {
    return std::nullopt;
  }
  store::Value::List texts;
  for (auto name : sources) {
    auto given = fields.find(name);
    // A sent field wins even when it is null, and a null source contributes nothing; an unsent
    // field falls back to the stored value.
    const auto* value = given != fields.end() ? &given->second : stored.find(name);
    texts.push_back(value ? *value : store::Value());
  }
  store::Value::List keywords;
  for (auto& keyword : buildKeywords(texts)) keywords.emplace_back(std::move(keyword));
  return keywords;
}

}  // namespace quillmere::core
