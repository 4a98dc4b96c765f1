// The idea operations (publishing, drafts, updates, deletion, votes and
// flags, team membership, the execution plan) and the building-type and
// street-address operations, registered in one call.
#pragma once

#include "platform/ops/operations.h"

namespace quillmere::core {

void addIdeaOperations(ops::Operations& ops);

}  // namespace quillmere::core
