/*
 * Decodes UTF-8 bytes into code points and encodes code points back into UTF-8. The counting,
 * cutting and UTF-16 sum helpers all go through decodeUtf8, so they agree on how malformed bytes
 * count: each one becomes a U+FFFD. The percent encoding and decoding work on raw bytes and do not
 * look at UTF-8 at all.
 */
#include "utf8_text.h"

namespace quillmere::core {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<char32_t> decodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    // The number of continuation bytes comes from the lead byte's high bits. For example 0xE2 >> 4
    // is 0xE, which gives 2. A stray continuation byte (0x80–0xBF) and the bytes 0xF8–0xFF give
    // -1.
    int extra = lead < 0x80           ? 0
                : (lead >> 5) == 0x6  ? 1
                : (lead >> 4) == 0xE  ? 2
                : (lead >> 3) == 0x1E ? 3
                                      : -1;
    // A lead byte whose sequence would run past the end counts as malformed. Only that one byte is
    // consumed, so a truncated sequence yields one U+FFFD per byte.
    if (extra < 0 || i + extra >= text.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte: 0x3F >> 1 = 0x1F for a two-byte form, 0x0F for
    // three bytes and 0x07 for four.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed.
    constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // For example, C0 80 decodes to 0, which is below 0x80, so it is rejected. Only C0 is skipped,
    // and the 80 then becomes a second U+FFFD. ED A0 80 decodes to the surrogate 0xD800 and is
    // rejected the same way.
    if (!ok || cp < kMinimum[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::uint64_t utf16UnitSum(std::string_view text) {
  std::uint64_t sum = 0;
  for (char32_t cp : decodeUtf8(text)) {
    if (cp < 0x10000) {
      sum += cp;
    } else {
      // Splits the code point into its surrogate pair. For U+1F600 the offset is 0xF600, which
      // adds 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
      char32_t offset = cp - 0x10000;
      sum += 0xD800 + (offset >> 10);
      sum += 0xDC00 + (offset & 0x3FF);
    }
  }
  return sum;
}

std::size_t characterCount(std::string_view text) { return decodeUtf8(text).size(); }

std::string firstCharacters(std::string_view text, std::size_t count) {
  std::string out;
  auto characters = decodeUtf8(text);
  // The text is re-encoded from the decoded code points, so malformed input bytes come out as
  // U+FFFD (EF BF BD). A count of 0 gives an empty string.
  for (std::size_t i = 0; i < characters.size() && i < count; ++i) appendUtf8(out, characters[i]);
  return out;
}

std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                 (byte >= '0' && byte <= '9') ||
                 std::string_view("-_.!~*'()").find(c) != std::string_view::npos;
    if (plain) {
      out += c;
    } else {
      out += '%';
      // Uses the high nibble, then the low nibble: byte 0xE2 becomes "%E2".
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

std::string percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
               hexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace quillmere::core
