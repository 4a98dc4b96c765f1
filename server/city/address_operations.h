// The street-address rules as operations (getStreetNameForDomain,
// generateStreetAddress, getNextBuildingNumber), for the interface's
// addressService. Pure: no store access; open to every caller.
#pragma once

#include "platform/ops/operations.h"

namespace quillmere::city {

void addAddressOperations(ops::Operations& ops);

}  // namespace quillmere::city
