// Document paths from requests: refusal is a StoreError, and an accepted
// path prints back to a path that parses to itself.
#include "fuzz_target.h"
#include "platform/store/document_path.h"
#include "platform/store/store_error.h"

using namespace quillmere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    auto path = store::DocumentPath::parse(fuzz::text(data, size));
    if (store::DocumentPath::parse(path.str()).str() != path.str()) fuzz::fail("path round trip");
  } catch (const store::StoreError&) {
  }
  return 0;
}
