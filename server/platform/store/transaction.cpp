/*
 * Reads pass checkReadAllowed and then go to the backend's doGet or doQuery. Writes are only
 * buffered in writes_ through WriteBatch, and the store commits that batch after the transaction
 * function returns.
 */
#include "store.h"
#include "store_error.h"

namespace quillmere::store {

// Even one buffered write forbids further reads. So a transaction's reads all come before its
// writes, as store.h requires.
void Transaction::checkReadAllowed() const {
  if (!writes_.empty()) {
    throw StoreError(ErrorCode::kInvalidArgument,
                     "a transaction's reads must come before its writes");
  }
}

std::optional<Document> Transaction::get(const DocumentPath& path) {
  checkReadAllowed();
  return doGet(path);
}

std::vector<Document> Transaction::query(const Query& query) {
  checkReadAllowed();
  // Validated before doQuery, so a malformed query throws invalid-argument before any backend
  // work.
  validateQuery(query);
  return doQuery(query);
}

// Returns whatever path WriteBatch::add gives for the new document.
DocumentPath Transaction::add(const CollectionPath& collection, Value::Map data,
                              std::vector<FieldTransform> transforms) {
  return writes_.add(collection, std::move(data), std::move(transforms));
}

void Transaction::create(const DocumentPath& path, Value::Map data,
                         std::vector<FieldTransform> transforms) {
  writes_.create(path, std::move(data), std::move(transforms));
}

void Transaction::set(const DocumentPath& path, Value::Map data,
                      std::vector<FieldTransform> transforms) {
  writes_.set(path, std::move(data), std::move(transforms));
}

void Transaction::update(const DocumentPath& path, std::vector<FieldUpdate> updates,
                         std::vector<FieldTransform> transforms) {
  writes_.update(path, std::move(updates), std::move(transforms));
}

void Transaction::remove(const DocumentPath& path) { writes_.remove(path); }

}  // namespace quillmere::store
