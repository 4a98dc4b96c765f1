// The operations' argument readers over any decoded `data`: every reader
// either answers or refuses with an OperationError, whatever the shape.
#include <array>
#include <string_view>

#include "core/ops_support/arguments.h"
#include "fuzz_target.h"
#include "platform/ops/operations.h"
#include "platform/store/store_error.h"
#include "platform/store/value_json.h"

using namespace quillmere;
using core::ops_support::Arguments;

namespace {

// The values oneOf accepts for field d.
constexpr std::array<std::string_view, 3> kChoices = {"open", "knock", "invite-only"};

// Swallows only OperationError, so any other exception from a reader reaches the fuzzer as a
// finding.
template <typename Read>
void tryRead(Read read) {
  try {
    read();
  } catch (const ops::OperationError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  store::Value value;
  try {
    value = store::decodeJson(fuzz::text(data, size));
  } catch (const store::StoreError&) {
    return 0;
  }
  try {
    // The constructor may refuse the whole value, which the outer handler absorbs; the readers
    // then run one after another regardless of earlier refusals.
    Arguments args(value, {"a", "b", "c", "d", "e", "f", "g", "h"});
    tryRead([&] { args.text("a", 64); });
    tryRead([&] { args.optionalText("b"); });
    tryRead([&] { args.id("c"); });
    // Key c is read both as required and as optional, so both paths see every shape.
    tryRead([&] { args.optionalId("c"); });
    tryRead([&] { args.oneOf("d", kChoices); });
    tryRead([&] { args.integer("e", -5, 5); });
    tryRead([&] { args.optionalInteger("e", 0, 1'000'000); });
    tryRead([&] { args.flag("f"); });
    tryRead([&] { args.record("g"); });
    tryRead([&] { args.optionalRecord("g"); });
    tryRead([&] { args.idList("h", 10); });
    // Checks the encoded size of the whole decoded value against a 4096 limit.
    tryRead([&] { core::ops_support::requireEncodedSize(value, "data", 4096); });
  } catch (const ops::OperationError&) {
  }
  return 0;
}
