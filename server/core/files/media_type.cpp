/*
 * Names an upload's media type from its leading bytes. Fixed signatures for four image formats,
 * PDF and ZIP are tried in that order; then at most the first 64 KiB is checked for UTF-8 text,
 * and anything else is octet-stream. showsInline is true only for the four image types, which
 * download serves inline.
 */
#include "core/files/media_type.h"

#include <array>

namespace quillmere::core::files {
namespace {

bool startsWith(std::string_view content, std::string_view magic) {
  return content.substr(0, magic.size()) == magic;
}

// Valid UTF-8 without control characters other than tab and line breaks.
bool isText(std::string_view content) {
  std::size_t i = 0;
  while (i < content.size()) {
    auto c = static_cast<unsigned char>(content[i]);
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return false;
      ++i;
      continue;
    }
    std::size_t length = (c & 0xe0) == 0xc0   ? 2
                         : (c & 0xf0) == 0xe0 ? 3
                         : (c & 0xf8) == 0xf0 ? 4
                                              : 0;
    // A lead byte of 0xc0 or 0xc1 can only start an overlong form, and one above 0xf4 lies beyond
    // the Unicode range. Both are rejected, along with stray continuation bytes, which get length
    // 0.
    if (length == 0 || c == 0xc0 || c == 0xc1 || c > 0xf4) return false;
    // A sequence cut by the end of the file is still text; only a broken one is not.
    for (std::size_t k = 1; k < length && i + k < content.size(); ++k) {
      if ((static_cast<unsigned char>(content[i + k]) & 0xc0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

std::string sniffMediaType(std::string_view content) {
  if (startsWith(content, "\x89PNG\r\n\x1a\n")) return "image/png";
  if (startsWith(content, "\xff\xd8\xff")) return "image/jpeg";
  if (startsWith(content, "GIF87a") || startsWith(content, "GIF89a")) return "image/gif";
  // The check needs at least 12 bytes, since WEBP sits at offset 8 after RIFF and a four-byte
  // size.
  if (startsWith(content, "RIFF") && content.size() >= 12 && content.substr(8, 4) == "WEBP") {
    return "image/webp";
  }
  if (startsWith(content, "%PDF-")) return "application/pdf";
  if (startsWith(content, "PK\x03\x04") || startsWith(content, "PK\x05\x06")) {
    return "application/zip";
  }
  // Only the 64 KiB prefix is scanned, so a control byte after it does not stop a file counting as
  // text. Empty content falls through to octet-stream.
  if (!content.empty() && isText(content.substr(0, 64 * 1024))) return "text/plain";
  return "application/octet-stream";
}

bool showsInline(std::string_view media_type) {
  static constexpr std::array kInline{"image/png", "image/jpeg", "image/gif", "image/webp"};
  for (std::string_view type : kInline) {
    if (media_type == type) return true;
  }
  return false;
}

}  // namespace quillmere::core::files
