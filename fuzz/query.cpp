// Query decoding from the wire: refusal is a StoreError; an accepted query
// validates or is refused, and its encoding decodes to the same query.
#include "fuzz_target.h"
#include "platform/store/query.h"
#include "platform/store/store_error.h"

using namespace quillmere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    auto query = store::parseQueryJson(fuzz::text(data, size));
    store::validateQuery(query);
    auto encoded = store::encodeQueryJson(query);
    if (store::encodeQueryJson(store::parseQueryJson(encoded)) != encoded) {
      fuzz::fail("query round trip");
    }
  } catch (const store::StoreError&) {
  }
  return 0;
}
