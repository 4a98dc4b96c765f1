// Reads a request's "Range" header for a body of known size, so media can be
// fetched in pieces (a player seeking in a recording asks for the bytes from
// the new position on). Only a single range of bytes is honoured; anything
// else is answered with the whole body, as HTTP allows.
//
// Thread-safety: pure functions.
#pragma once

#include <cstddef>
#include <string_view>

namespace quillmere::platform {

struct ByteRange {
  enum class Kind {
    kWhole,          // no usable range: send everything (200)
    kPart,           // send [first, last] (206)
    kUnsatisfiable,  // the range starts past the end (416)
  };
  Kind kind = Kind::kWhole;
  std::size_t first = 0;
  std::size_t last = 0;  // inclusive
};

// `header` is the Range field's value ("bytes=0-99", "bytes=100-", "bytes=-500").
ByteRange parseByteRange(std::string_view header, std::size_t size);

}  // namespace quillmere::platform
