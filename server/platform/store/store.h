// Store: the document database interface the server's services use, with one
// implementation per backend (SqliteStore; PostgreSQL later). Reads return
// committed state; writes go through commit (a WriteBatch, atomic) or
// runTransaction (reads and writes, serializable); every commit is handed to
// the subscribed change sinks in commit order.
//
// Transaction: the handle a transaction function reads and writes through.
// Reads see one consistent snapshot and must all come before the first write
// (a read after a write throws StoreError(invalid-argument)); writes are
// buffered and commit only if everything read is still unchanged.
//
// Thread-safety: a Store may be used from any number of threads at once. A
// Transaction belongs to the thread running the function it was given to.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "change_feed.h"
#include "document.h"
#include "field_selection.h"
#include "query.h"
#include "value_counts.h"
#include "write_batch.h"

namespace quillmere::store {

class Transaction {
 public:
  virtual ~Transaction() = default;

  // Throw StoreError: invalid-argument (read after a write, invalid query),
  // unavailable, internal.
  std::optional<Document> get(const DocumentPath& path);
  std::vector<Document> query(const Query& query);

  // Buffered; see WriteBatch for their meaning and errors.
  DocumentPath add(const CollectionPath& collection, Value::Map data,
                   std::vector<FieldTransform> transforms = {});
  void create(const DocumentPath& path, Value::Map data,
              std::vector<FieldTransform> transforms = {});
  void set(const DocumentPath& path, Value::Map data, std::vector<FieldTransform> transforms = {});
  void update(const DocumentPath& path, std::vector<FieldUpdate> updates,
              std::vector<FieldTransform> transforms = {});
  void remove(const DocumentPath& path);

  const WriteBatch& writes() const { return writes_; }

 protected:
  virtual std::optional<Document> doGet(const DocumentPath& path) = 0;
  virtual std::vector<Document> doQuery(const Query& query) = 0;

 private:
  void checkReadAllowed() const;
  WriteBatch writes_;
};

using TransactionFunction = std::function<void(Transaction&)>;

class Store {
 public:
  virtual ~Store() = default;

  // nullopt when the document does not exist. Throws StoreError:
  // unavailable, internal.
  virtual std::optional<Document> get(const DocumentPath& path) = 0;

  // Validates the query (see query.h) and returns the matching documents in
  // order. Throws StoreError: invalid-argument, unavailable, internal.
  virtual std::vector<Document> query(const Query& query) = 0;

  // The documents `query` returns, each with only the selected fields of its
  // data (see selectFields). For the server's own reads over whole
  // collections: the SQL stores decode only the selected fields instead of
  // every whole document (see field_selection.h). Throws like query.
  virtual std::vector<Document> queryFields(const Query& query, const FieldSelection& selection);

  // For each of `fields`, how many documents matching `query` hold each
  // value (see value_counts.h): the SQL stores group in the database where
  // that reads less than the documents. Throws like query.
  virtual ValueCounts countValues(const Query& query, const std::vector<CountedField>& fields);

  // Applies every write or none. Throws StoreError: invalid-argument (over 500
  // writes, data that cannot be encoded or over 1 MiB), not-found (update of a
  // missing document), failed-precondition (create of an existing document;
  // called from a change sink or transaction function of this store),
  // unavailable (the database is locked by another process or cannot be
  // written), resource-exhausted (disk full), internal.
  virtual CommitResult commit(const WriteBatch& batch) = 0;

  // Runs `fn` and commits its writes atomically if what it read is unchanged;
  // on a conflict it runs `fn` again, up to the store's attempt limit, then
  // throws StoreError(aborted). An exception from `fn` abandons the
  // transaction and propagates. `fn` must not commit to this store itself
  // (failed-precondition). Throws the errors of commit as well.
  virtual CommitResult runTransaction(const TransactionFunction& fn) = 0;

  // Calls `sink` after every later commit, in commit order, on the committing
  // thread. The subscription ends when the returned object is destroyed.
  virtual ChangeSubscription subscribe(ChangeSink sink) = 0;
};

}  // namespace quillmere::store
