// Reading and writing document rows of the SQLite store: the documents table
// and the array_entries rows kept in step with each document's list fields.
//
// Thread-safety: none; each call uses the connection it is given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document.h"
#include "sqlite_handle.h"
#include "sqlite_query.h"

namespace quillmere::store::sqlite {

// Encoded data of one document may take at most 1 MiB.
inline constexpr std::size_t kMaxDocumentBytes = 1 << 20;

// A row as stored: enough to rebuild the document, and to tell whether it
// changed since it was read.
struct StoredRow {
  std::string id;
  std::string data;
  std::int64_t created = 0;
  std::int64_t updated = 0;

  bool operator==(const StoredRow&) const = default;
};

// Binds ?1, ?2, ... of `statement` to `bindings`.
void bindAll(Statement& statement, const std::vector<Binding>& bindings);

std::optional<StoredRow> readRow(Connection& connection, const DocumentPath& path);
std::vector<StoredRow> queryRows(Connection& connection, const CompiledQuery& query);

// Throws StoreError(internal) when the stored data does not decode.
Document toDocument(const CollectionPath& parent, const StoredRow& row);

// Stores the document's new state (deletes it when `after` is absent) and
// updates its array_entries from the difference between `before` and
// `after`. Throws StoreError(invalid-argument) when the data cannot be
// encoded or exceeds kMaxDocumentBytes.
void writeDocument(Connection& connection, const DocumentPath& path,
                   const std::optional<Document>& before, const std::optional<Document>& after);

}  // namespace quillmere::store::sqlite
