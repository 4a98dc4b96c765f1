// Deleting what a query matches, in batches the store accepts.
#pragma once

#include <algorithm>

#include "platform/store/store.h"
#include "platform/store/write_batch.h"

namespace quillmere::core::ops_support {

// Deletes every document `query` matches, kMaxBatchWrites per batch; nothing when none match.
inline void deleteQueryResults(store::Store& store, const store::Query& query) {
  auto documents = store.query(query);
  for (std::size_t start = 0; start < documents.size(); start += store::kMaxBatchWrites) {
    store::WriteBatch batch;
    auto end = std::min(documents.size(), start + store::kMaxBatchWrites);
    for (auto i = start; i < end; ++i) batch.remove(documents[i].path);
    store.commit(batch);
  }
}

}  // namespace quillmere::core::ops_support
