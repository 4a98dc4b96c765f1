// Reading and writing document rows of the PostgreSQL store: the documents
// table, the array_entries rows kept in step with each document's list
// fields, and the JSON form data takes in the jsonb column.
//
// Storage form: the JSON encoding of value_json.h, except that doubles are
// written in plain decimal notation with a fraction ("1000000000000000.0",
// never "1e+15"). jsonb keeps a number's decimal scale but not its exponent,
// so this is what lets a double read back as a double. PostgreSQL text cannot
// hold U+0000, so text or keys containing it are refused (the SQLite store
// accepts them); -0.0 reads back as 0.0 (equal under Value ordering).
//
// Thread-safety: none; each call uses the connection it is given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document.h"
#include "postgres_connection.h"
#include "postgres_query.h"
#include "sql_rows.h"

namespace quillmere::store::postgres {

// Encoded data of one document may take at most 1 MiB.
inline constexpr std::size_t kMaxDocumentBytes = 1 << 20;

// A row as stored; its data is jsonb's text output.
using sql::StoredRow;

// The storage form of a value. Throws StoreError(invalid-argument) for NaN or
// infinity, text or keys containing U+0000 or that are not valid UTF-8, or
// nesting beyond kMaxValueDepth.
std::string encodeStorageJson(const Value& value);

// With `for_update`, locks the row until the transaction ends.
std::optional<StoredRow> readRow(Connection& connection, const DocumentPath& path,
                                 bool for_update = false);
// readRow in two halves, for statements sent together (Connection::execAll):
// the statement, and the row from its result.
Statement readRowStatement(const DocumentPath& path, bool for_update);
std::optional<StoredRow> rowFrom(const Result& result, const DocumentPath& path);
std::vector<StoredRow> queryRows(Connection& connection, const CompiledQuery& query);
// The rows of a query compiled with a selection of `field_count` fields.
std::vector<sql::SelectedRow> querySelectedRows(Connection& connection, const CompiledQuery& query,
                                                std::size_t field_count);

using sql::toDocument;  // rows to Documents: the same for both SQL stores

// Stores the document's new state (inserts it when `before` is absent,
// deletes it when `after` is) and updates its array_entries from the
// difference between `before` and `after`. Throws StoreError(invalid-argument)
// when the data cannot be stored or exceeds kMaxDocumentBytes, and Conflict
// when another session created the document meanwhile.
void writeDocument(Connection& connection, const DocumentPath& path,
                   const std::optional<Document>& before, const std::optional<Document>& after);
// The statements writeDocument runs, appended to `out` (they throw as
// writeDocument does when they run).
void appendWriteStatements(std::vector<Statement>& out, const DocumentPath& path,
                           const std::optional<Document>& before,
                           const std::optional<Document>& after);

}  // namespace quillmere::store::postgres
