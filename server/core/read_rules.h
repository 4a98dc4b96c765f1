// The read rules of the product's collections, registered at start-up.
// Collections without a rule stay unreadable through the API.
#pragma once

#include "platform/live/read_rules.h"

namespace quillmere::core {

void addReadRules(live::ReadRules& rules);

// One rule per collection, each next to nothing else but its reasons.
live::CollectionReadRule ideasReadRule();

}  // namespace quillmere::core
