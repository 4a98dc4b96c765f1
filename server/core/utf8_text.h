// Small UTF-8 helpers shared by the profile rules and the avatar drawings:
// decoding to code points (malformed bytes become U+FFFD, as browsers decode
// them), UTF-16 lengths, and counting or cutting by characters.
//
// Thread-safety: pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::core {

std::vector<char32_t> decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t code_point);

// Sum of the text's UTF-16 code units (a character beyond U+FFFF counts as
// its two surrogates), the same number a browser's charCodeAt loop adds up.
std::uint64_t utf16UnitSum(std::string_view text);

// Number of characters (code points).
std::size_t characterCount(std::string_view text);
// The first `count` characters.
std::string firstCharacters(std::string_view text, std::size_t count);

// "%XX" for every byte outside A-Z a-z 0-9 - _ . ! ~ * ' ( ), as the
// interface's encodeURIComponent does.
std::string percentEncode(std::string_view text);
// Decodes %XX and '+' (a space in query strings); a malformed escape is kept
// as it stands.
std::string percentDecode(std::string_view text);

}  // namespace quillmere::core
