/*
 * Decides an asset's content type from its path or, failing that, from its bytes. contentTypeFor
 * looks up the last segment's extension case-insensitively in a fixed table. Only a missing or
 * unknown extension lets sniff inspect the body: binary signatures first, then HTML markers, then
 * whether the bytes are clean UTF-8 text, with octet-stream as the fallback. isValidUtf8 is also
 * the last step of the plain-text test.
 */
#include "content_type.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace quillmere::assets {
namespace {

constexpr std::string_view kHtml = "text/html; charset=utf-8";
constexpr std::string_view kPlain = "text/plain; charset=utf-8";
constexpr std::string_view kOctets = "application/octet-stream";

using ExtensionType = std::pair<std::string_view, std::string_view>;
// Searched in order and the first match wins; text types carry the UTF-8 charset.
constexpr auto kByExtension = std::to_array<ExtensionType>({
    {"html", kHtml},
    {"htm", kHtml},
    {"js", "text/javascript; charset=utf-8"},
    {"mjs", "text/javascript; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},
    {"json", "application/json; charset=utf-8"},
    {"map", "application/json; charset=utf-8"},
    {"webmanifest", "application/manifest+json; charset=utf-8"},
    {"svg", "image/svg+xml; charset=utf-8"},
    {"xml", "application/xml; charset=utf-8"},
    {"txt", kPlain},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"ico", "image/x-icon"},
    {"icns", "image/icns"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    {"mp3", "audio/mpeg"},
    {"ogg", "audio/ogg"},
    {"oga", "audio/ogg"},
    {"wav", "audio/wav"},
    {"m4a", "audio/mp4"},
    {"mp4", "video/mp4"},
    {"webm", "video/webm"},
    {"wasm", "application/wasm"},
    {"pdf", "application/pdf"},
    {"csv", "text/csv; charset=utf-8"},
    {"md", "text/markdown; charset=utf-8"},
});

constexpr char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool startsWithIgnoreCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && equalsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

// Extension of the last path segment; empty for none and for dotfiles.
std::string_view extensionOf(std::string_view path) {
  // Only the part after the last slash counts, so "/a.b/c" has no extension and "/x/y.tar.GZ"
  // gives "GZ".
  const auto slash = path.rfind('/');
  const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

std::uint8_t byteAt(std::string_view s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

// Every named field check must pass, not just the leading byte.
bool isMp3Frame(std::string_view b) {
  if (b.size() < 4 || byteAt(b, 0) != 0xFF) return false;
  const auto b1 = byteAt(b, 1);
  const auto b2 = byteAt(b, 2);
  const bool sync = (b1 & 0xE0) == 0xE0;
  const bool layer3 = (b1 & 0x06) == 0x02;
  const bool version_ok = (b1 & 0x18) != 0x08;
  const bool bitrate_ok = (b2 & 0xF0) != 0xF0;
  const bool rate_ok = (b2 & 0x0C) != 0x0C;
  return sync && layer3 && version_ok && bitrate_ok && rate_ok;
}

bool looksLikeHtml(std::string_view b) {
  // A UTF-8 byte-order mark and leading whitespace are skipped, then the markers are matched
  // ignoring case.
  if (b.substr(0, 3) == "\xEF\xBB\xBF") b.remove_prefix(3);
  const auto start = b.find_first_not_of(" \t\r\n\f");
  if (start == std::string_view::npos) return false;
  b.remove_prefix(start);
  return startsWithIgnoreCase(b, "<!doctype html") || startsWithIgnoreCase(b, "<html");
}

bool isPlainText(std::string_view b) {
  for (const char c : b) {
    const auto u = static_cast<std::uint8_t>(c);
    // Tab, newline, carriage return and form feed are the only control bytes allowed; DEL is
    // refused as well.
    if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || u == 0x7F) return false;
  }
  return isValidUtf8(b);
}

std::string_view sniff(std::string_view b) {
  // has() checks bounds first, so a short body simply fails every signature.
  const auto has = [&](std::size_t at, std::string_view magic) {
    return b.size() >= at + magic.size() && b.substr(at, magic.size()) == magic;
  };
  // Signatures are tried in this order and the first match wins; the HTML and text tests come
  // last, so any binary signature takes precedence over them.
  if (has(0, "\x89PNG\r\n\x1A\n")) return "image/png";
  if (has(0, "\xFF\xD8\xFF")) return "image/jpeg";
  if (has(0, "GIF87a") || has(0, "GIF89a")) return "image/gif";
  if (has(0, "RIFF") && has(8, "WEBP")) return "image/webp";
  if (has(0, "RIFF") && has(8, "WAVE")) return "audio/wav";
  if (has(0, std::string_view("\0\0\1\0", 4))) return "image/x-icon";
  if (has(0, "%PDF-")) return "application/pdf";
  if (has(0, "wOFF")) return "font/woff";
  if (has(0, "wOF2")) return "font/woff2";
  if (has(0, "OggS")) return "audio/ogg";
  if (has(0, "ID3") || isMp3Frame(b)) return "audio/mpeg";
  if (has(0, std::string_view("\0asm", 4))) return "application/wasm";
  if (looksLikeHtml(b)) return kHtml;
  // An empty body passes this test and is typed text/plain.
  if (isPlainText(b)) return kPlain;
  return kOctets;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
  // Walks one sequence at a time: the lead byte fixes the length, the smallest value allowed and
  // the payload bits, and each continuation byte adds six more bits.
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = byteAt(bytes, i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t min = 0;
    std::uint32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2, min = 0x80, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, min = 0x800, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, min = 0x10000, cp = lead & 0x07;
    } else {
      // Continuation bytes in lead position and any lead from 0xF8 up fail here.
      return false;
    }
    // A sequence cut off by the end of the input fails.
    if (i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = byteAt(bytes, i + k);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Examples: C0 80 decodes to 0, below 0x80, so it is overlong; ED A0 80 gives 0xD800, a
    // surrogate; F4 90 80 80 gives 0x110000, past the last code point.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::string_view contentTypeFor(std::string_view path, std::string_view body) {
  const auto ext = extensionOf(path);
  // The body is consulted only when the extension is missing or not in the table.
  if (!ext.empty()) {
    for (const auto& [known, type] : kByExtension) {
      if (equalsIgnoreCase(ext, known)) return type;
    }
  }
  return sniff(body);
}

}  // namespace quillmere::assets
