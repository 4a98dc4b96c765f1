// The one entry point every fuzz target defines: libFuzzer calls it with
// generated inputs (`make fuzz`), the corpus replayer with the committed seeds
// (the test suite). A target returns normally for any input the code refuses
// in the documented way; anything else (a crash, a sanitizer report, an
// unexpected exception, a broken round trip) is a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace quillmere::fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Stops the run with a message when a property does not hold.
[[noreturn]] void fail(std::string_view what);

}  // namespace quillmere::fuzz
