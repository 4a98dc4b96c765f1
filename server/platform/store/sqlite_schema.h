// Opening SQLite connections for the store (pragmas, qm_key) and creating or
// checking the schema:
//
//   documents(parent, id, data, created, updated)  PRIMARY KEY (parent, id)
//   array_entries(parent, field, key, id)          PRIMARY KEY (parent, field, key, id)
//
// both WITHOUT ROWID, versioned by PRAGMA user_version (currently 1), and the
// query indexes of sqlite_query.h.
//
// Planner statistics: SQLite knows nothing of our data, and by default takes
// `parent = ?` to be selective, so it may scan a whole collection through the
// primary key (and sort it) rather than use a query index. sqlite_stat1 is
// given the real shape instead: a collection holds many documents, a key
// value few. A later ANALYZE replaces these estimates with measured ones.
//
// Thread-safety: none; call from the thread that owns the connection.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "sqlite_handle.h"
#include "sqlite_query.h"
#include "sqlite_store.h"

namespace quillmere::store::sqlite {

inline constexpr int kSchemaVersion = 1;

// The connection that writes: creates the file, turns on WAL, sets the
// synchronous level and creates the schema when missing. Throws StoreError:
// unavailable, failed-precondition (newer schema), internal.
Connection openWriter(const std::filesystem::path& file, const SqliteStoreOptions& options);

// A connection that only reads (query_only), on a file openWriter prepared.
Connection openReader(const std::filesystem::path& file, const SqliteStoreOptions& options);

// Creates a query index and its statistics, in one write transaction; the
// caller holds the writer.
void createQueryIndex(Connection& writer, const IndexSpec& index);

// Names of the query indexes the file already has.
std::set<std::string> existingQueryIndexes(Connection& connection);

}  // namespace quillmere::store::sqlite
