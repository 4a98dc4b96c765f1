/*
 * Picks the characters to show on a round avatar badge and renders that badge as an SVG document.
 * badgeCharacters decodes the name into code points and skips leading whitespace. It then returns
 * either the leading emoji cluster, which leadingEmoji gathers, or the upper-cased first character
 * of each of the first two words. drawInitialsBadge puts that text, escaped by escapeXml, into a
 * fixed SVG template together with the options' colours, size and weight.
 */
#include "initials_badge.h"

#include <spdlog/fmt/fmt.h>

#include <vector>

#include "core/utf8_text.h"
#include "svg_markup.h"

namespace quillmere::core {
namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;
// leadingEmoji stops gathering once 16 code points are taken. A joiner step that starts at 15 adds
// two, so a cluster can reach 17.
constexpr std::size_t kMaxEmojiParts = 16;

bool isPictograph(char32_t c) {
  return (c >= 0x2190 && c <= 0x2BFF) || (c >= 0x1F000 && c <= 0x1FAFF) || c == 0x00A9 ||
         c == 0x00AE || c == 0x3030 || c == 0x303D || c == 0x3297 || c == 0x3299;
}

bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// Variation selectors, the keycap mark, skin tones and tag characters
// belong to the character before them.
bool isEmojiModifier(char32_t c) {
  return c == 0xFE0F || c == 0xFE0E || c == 0x20E3 || (c >= 0x1F3FB && c <= 0x1F3FF) ||
         (c >= 0xE0020 && c <= 0xE007F);
}

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0; }

// Expects start to index an existing code point. A joiner at the very end is left out, because it
// needs a following code point.
std::string leadingEmoji(const std::vector<char32_t>& chars, std::size_t start) {
  std::string out;
  std::size_t i = start;
  appendUtf8(out, chars[i++]);
  if (isRegionalIndicator(chars[start]) && i < chars.size() && isRegionalIndicator(chars[i])) {
    appendUtf8(out, chars[i++]);  // a flag is a pair
  }
  while (i < chars.size() && i - start < kMaxEmojiParts) {
    if (isEmojiModifier(chars[i])) {
      appendUtf8(out, chars[i++]);
    } else if (chars[i] == kZeroWidthJoiner && i + 1 < chars.size()) {
      appendUtf8(out, chars[i++]);
      appendUtf8(out, chars[i++]);
    } else {
      break;
    }
  }
  return out;
}

// Only ASCII letters change; every other code point is returned as is.
char32_t upper(char32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

}  // namespace

std::string badgeCharacters(std::string_view name) {
  auto chars = decodeUtf8(name);
  std::size_t first = 0;
  while (first < chars.size() && isSpace(chars[first])) ++first;
  if (first == chars.size()) return "?";
  // Only a pictograph at the very start is kept whole; for "Ann X", where X is an emoji, the
  // second initial is just the emoji's first code point.
  if (isPictograph(chars[first])) return leadingEmoji(chars, first);

  std::string initials;
  int words = 0;
  bool in_word = false;
  // Punctuation counts as part of a word, so "  -x yz w" gives "-Y": two words and no more.
  for (std::size_t i = first; i < chars.size() && words < 2; ++i) {
    if (isSpace(chars[i])) {
      in_word = false;
    } else if (!in_word) {
      in_word = true;
      ++words;
      appendUtf8(initials, upper(chars[i]));
    }
  }
  return initials;
}

std::string drawInitialsBadge(const BadgeOptions& options) {
  // The circle's centre and radius are size / 2.0, and the font size is integer size*9/20: 64
  // gives 28, and 16 gives 7.
  const int size = options.size;
  return fmt::format(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}" viewBox="0 0 {0} {0}">)"
      R"(<circle cx="{1}" cy="{1}" r="{1}" fill="#{2}"/>)"
      R"(<text x="50%" y="50%" dy=".05em" fill="#{3}" font-size="{4}" font-weight="{5}" )"
      R"(font-family="Poppins, 'Noto Color Emoji', 'Apple Color Emoji', 'Segoe UI Emoji', sans-serif" )"
      R"(text-anchor="middle" dominant-baseline="middle">{6}</text></svg>)",
      size, size / 2.0, escapeXml(options.background), escapeXml(options.color), size * 9 / 20,
      options.bold ? "bold" : "normal", escapeXml(badgeCharacters(options.name)));
}

}  // namespace quillmere::core
