// KeptCounts: value counts over one collection answered from memory. The
// values of a few fields of every document are read once, kept in id order
// (each field's distinct values once, each document holding their numbers)
// and kept current from the store's change feed; a count is then a pass over
// those numbers instead of a scan of the collection. For summaries asked
// again and again over large collections (the analytics dashboard).
//
// count() answers exactly as Store::countValues over the same store. It
// reads the collection again in full when the feed reports missed commits
// (a PostgreSQL store fallen behind the shared change log), when the store
// asked is another one, and after kMaxPendingChanges changes arrived with no
// count to apply them. Writes the store does not deliver to its feed (another
// process writing the same SQLite file) are not seen until such a read.
// Queries or fields beyond the kept fields are passed to the store.
//
// Memory: per document its id and one 4-byte number per kept field, plus
// each distinct value of a field kept by value once; kept until destruction.
//
// Thread-safety: count() may run on any threads (loads are serialised); the
// change sink runs on committing threads and never waits for a count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "document_path.h"
#include "store.h"
#include "value_counts.h"

namespace quillmere::store {

class KeptCounts {
 public:
  static constexpr std::size_t kMaxPendingChanges = 100'000;

  // Documents read at a time when reading the collection in full.
  static constexpr std::int64_t kReadPage = 5'000;

  // Keeps of `collection`'s documents each field of `fields`: by value (it
  // may then be counted in any way and filtered on), or, when its key is
  // kListSize, only its list size (it may then only be counted so).
  // Throws StoreError(invalid-argument) unless the fields are distinct and
  // queryable.
  KeptCounts(CollectionPath collection, const std::vector<CountedField>& fields,
             std::int64_t read_page = kReadPage);
  ~KeptCounts();
  KeptCounts(const KeptCounts&) = delete;
  KeptCounts& operator=(const KeptCounts&) = delete;

  // Store::countValues(query, fields) of `store`; `query` names the kept
  // collection. Throws StoreError as countValues does.
  ValueCounts count(Store& store, const Query& query, const std::vector<CountedField>& fields);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace quillmere::store
