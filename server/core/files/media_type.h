// The media type of an uploaded file, judged from its first bytes and never
// from what the uploader claims, and whether a browser may show it inline.
//
// Thread-safety: pure functions.
#pragma once

#include <string>
#include <string_view>

namespace quillmere::core::files {

// "image/png", "image/jpeg", "image/gif", "image/webp", "application/pdf",
// "application/zip" (also the office formats), "text/plain" (UTF-8 text
// without control bytes, whatever markup it holds) or
// "application/octet-stream".
std::string sniffMediaType(std::string_view content);

// Raster images only: they are served inline; every other type (and any
// text, which a browser might render as a page) is served as a download.
bool showsInline(std::string_view media_type);

}  // namespace quillmere::core::files
