#include "svg_markup.h"

#include <algorithm>

#include "core/ops_support/validate_input.h"
#include "core/utf8_text.h"

namespace quillmere::core {

std::string escapeXml(std::string_view text) {
  // Characters XML cannot hold are dropped; the markup characters are escaped
  // as for HTML.
  std::string allowed;
  for (char32_t c : decodeUtf8(text)) {
    if ((c >= 0x20 || c == '\t' || c == '\n' || c == '\r') && c != 0xFFFE && c != 0xFFFF) {
      appendUtf8(allowed, c);
    }
  }
  return ops_support::escapeHtml(allowed);
}

bool isHexColour(std::string_view colour) {
  return (colour.size() == 3 || colour.size() == 6) && std::ranges::all_of(colour, [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

}  // namespace quillmere::core
