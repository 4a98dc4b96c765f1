// A live connection's listen frame as the socket reads it: JSON, then the
// target it names (a document path or a query); refusal is a StoreError.
#include "fuzz_target.h"
#include "platform/store/document_path.h"
#include "platform/store/query.h"
#include "platform/store/store_error.h"
#include "platform/store/value_json.h"

using namespace quillmere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    auto frame = store::decodeJson(fuzz::text(data, size));
    if (!frame.isMap()) return 0;
    if (const auto* doc = frame.find("doc"); doc && doc->isString()) {
      store::DocumentPath::parse(doc->string());
    }
    if (const auto* query = frame.find("query")) {
      store::validateQuery(store::parseQueryValue(*query));
    }
  } catch (const store::StoreError&) {
  }
  return 0;
}
