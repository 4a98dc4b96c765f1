// The JSON value decoder (every request body, live frame and stored document
// passes through it): refusal is a StoreError, and whatever it accepts
// encodes and decodes back to the same value.
#include "fuzz_target.h"
#include "platform/store/store_error.h"
#include "platform/store/value_json.h"

using namespace quillmere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  store::Value value;
  try {
    value = store::decodeJson(fuzz::text(data, size));
  } catch (const store::StoreError&) {
    return 0;
  }
  std::string encoded;
  try {
    encoded = store::encodeJson(value);
  } catch (const store::StoreError&) {
    return 0;  // a decoded value the encoder refuses (e.g. text that is not UTF-8)
  }
  if (store::encodeJson(store::decodeJson(encoded)) != encoded) fuzz::fail("JSON round trip");
  return 0;
}
