// A large community for the administration benchmarks: users (one in fifty
// a guest), ideas with report-sized overviews, teams, stages and domains,
// and 1,000 usage-event batch documents of ten events each.
#pragma once

#include "platform/store/store.h"

namespace quillmere::bench {

void seedCommunity(store::Store& store, int users, int ideas);

}  // namespace quillmere::bench
