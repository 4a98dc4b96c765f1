// buildKeywords: the search prefixes of texts (lower-cased words of more than
// two letters or digits, stop words left out, every prefix from three
// characters), each once, in the order first met. The server stores them as
// `keywords` on ideas (title, overview, domains) and profiles (name, username,
// domains) whenever those texts are written; nobody else writes them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/value.h"

namespace quillmere::core {

// Each argument may be a text or a list (whose texts count); anything else is ignored.
std::vector<std::string> buildKeywords(const store::Value::List& sources);

// The keywords of the fields `sources` of a record as a write of `fields`
// over `stored` (the record before it; an empty map for a new one) leaves
// them; nullopt when the write carries none of those fields.
std::optional<store::Value::List> keywordsAfterWrite(const store::Value& stored,
                                                     const store::Value::Map& fields,
                                                     std::span<const std::string_view> sources);

}  // namespace quillmere::core
