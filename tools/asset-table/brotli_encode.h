// Build-time brotli compression of asset bodies.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmere::assetgen {

struct BodyToCompress {
  std::string_view bytes;
  bool is_text;  // selects brotli's text mode
};

// Compresses every body at the highest quality with the largest window that
// standard decoders accept (so streams can be served as-is with
// "Content-Encoding: br"). Bodies are spread over the machine's cores; the
// output order matches the input order.
std::vector<std::string> compressAll(const std::vector<BodyToCompress>& bodies);

}  // namespace quillmere::assetgen
