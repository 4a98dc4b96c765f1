// What the avatar drawings need to put outside text into SVG safely.
//
// Thread-safety: pure functions.
#pragma once

#include <string>
#include <string_view>

namespace quillmere::core {

// `text` as XML character data or attribute value: &, <, >, " and ' are
// escaped, and characters XML cannot carry (C0 controls other than tab and
// line breaks, U+FFFE/U+FFFF) are dropped; malformed UTF-8 becomes U+FFFD.
std::string escapeXml(std::string_view text);

// Three or six hexadecimal digits, no leading '#'.
bool isHexColour(std::string_view colour);

}  // namespace quillmere::core
