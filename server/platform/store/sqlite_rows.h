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
#include "sql_rows.h"
#include "sqlite_handle.h"
#include "sqlite_query.h"

namespace quillmere::store::sqlite {

// Encoded data of one document may take at most 1 MiB.
inline constexpr std::size_t kMaxDocumentBytes = 1 << 20;

using sql::StoredRow;

// Binds ?1, ?2, ... of `statement` to `params` (as TEXT, BLOB or INTEGER).
void bindAll(Statement& statement, const std::vector<sql::Param>& params);

std::optional<StoredRow> readRow(Connection& connection, const DocumentPath& path);
std::vector<StoredRow> queryRows(Connection& connection, const CompiledQuery& query);

using sql::toDocument;  // rows to Documents: the same for both SQL stores

// Stores the document's new state (deletes it when `after` is absent) and
// updates its array_entries from the difference between `before` and
// `after`. Throws StoreError(invalid-argument) when the data cannot be
// encoded or exceeds kMaxDocumentBytes.
void writeDocument(Connection& connection, const DocumentPath& path,
                   const std::optional<Document>& before, const std::optional<Document>& after);

}  // namespace quillmere::store::sqlite
