/*
 * Registers the three address operations; each reads and bounds its arguments and hands them to
 * the pure street-address functions.
 */
#include "city/address_operations.h"

#include "city/street_address.h"
#include "core/ops_support/arguments.h"

namespace quillmere::city {
namespace {

using core::ops_support::Arguments;
using core::ops_support::throwInvalid;
using store::Value;

constexpr std::size_t kMaxDomainBytes = 200;

}  // namespace

void addAddressOperations(ops::Operations& ops) {
  ops.add("getStreetNameForDomain", [](const ops::CallContext&, const Value& data) -> Value {
    // A missing domain becomes "", which takes the first default street.
    Arguments args(data, {"domain"});
    return getStreetNameForDomain(args.optionalText("domain", kMaxDomainBytes).value_or(""));
  });
  ops.add("generateStreetAddress", [](const ops::CallContext&, const Value& data) -> Value {
    Arguments args(data, {"domain", "buildingNumber"});
    // buildingNumber must lie in 1..1,000,000,000, and the domain has the same 200-byte bound.
    return generateStreetAddress(args.optionalText("domain", kMaxDomainBytes).value_or(""),
                                 args.integer("buildingNumber", 1, 1'000'000'000));
  });
  ops.add("getNextBuildingNumber", [](const ops::CallContext&, const Value& data) -> Value {
    Arguments args(data, {"usedNumbers"});
    std::vector<std::int64_t> used;
    // With no usedNumbers the answer is 1. The 100,000 cap bounds the scan. Entries whose type is
    // not integer are skipped, so [1, "x", 5] gives 6.
    if (const auto* list = args.find("usedNumbers")) {
      if (!list->isList() || list->list().size() > 100'000) {
        throwInvalid("\"usedNumbers\" must be a list of numbers.");
      }
      for (const auto& entry : list->list()) {
        if (entry.type() == Value::Type::kInt) used.push_back(entry.integer());
      }
    }
    return getNextBuildingNumber(used);
  });
}

}  // namespace quillmere::city
