// Percent-decoding of request targets before an asset is looked up: the
// answer is an absolute path without NUL bytes, or nothing.
#include "fuzz_target.h"
#include "platform/asset_site.h"

using namespace quillmere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto path = platform::decodeTargetPath(fuzz::text(data, size));
  if (!path) return 0;
  if (path->empty() || path->front() != '/') fuzz::fail("decoded path is not absolute");
  if (path->find('\0') != std::string::npos) fuzz::fail("decoded path holds a NUL byte");
  return 0;
}
