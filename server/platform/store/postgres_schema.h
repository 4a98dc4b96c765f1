// Creating or checking the PostgreSQL schema of the store, in the first
// schema of the connection's search_path:
//
//   qm_schema(version)                                the schema version (currently 2)
//   documents(parent, id, data jsonb, created, updated)  PRIMARY KEY (parent, id)
//   array_entries(parent, field, key bytea, id)       PRIMARY KEY (parent, field, key, id)
//   qm_change_log, qm_change_readers, qm_change_trim  the change log (change_log.h), since 2
//
// Text columns use the "C" collation so that ids sort and compare by bytes,
// as in the SQLite store, whatever the database's locale.
//
// qm_key(data jsonb, field text) returns bytea is an IMMUTABLE PL/pgSQL
// function giving exactly the bytes of sortKey() (sort_key.h) for the value
// at a dotted field path, or NULL when a step is missing or not a map; query
// indexes are built over it. It reads the storage form of postgres_rows.h:
// map keys "$"-escaped, timestamps as {"$ts":[s,n]}, a number with a
// fraction (jsonb keeps its scale) a double, one without that fits in an
// int64 an integer.
//
// Thread-safety: none; call from the thread that owns the connection.
#pragma once

#include <set>
#include <string>

#include "postgres_connection.h"
#include "postgres_query.h"

namespace quillmere::store::postgres {

inline constexpr int kSchemaVersion = 3;

// Creates the schema when missing (under an advisory lock, so concurrent
// first starts agree). Throws StoreError: unavailable, failed-precondition
// (a newer schema, or a database whose encoding is not UTF8), internal.
void ensureSchema(Connection& connection);

// Builds a query index with CREATE INDEX CONCURRENTLY, so that writes to
// documents go on meanwhile, then refreshes the planner statistics of
// documents, which then include the new index expressions. `connection` must
// not be inside a transaction, and no transaction of the caller may be open
// on another connection while this waits (the build waits for every
// transaction that might not see it). Builds of one index by several servers
// take turns (a session advisory lock); an invalid index of the same name,
// left by a build that failed or was cut off, is dropped first, and one that
// this build leaves invalid is dropped before it throws. Throws StoreError
// like Connection::exec.
void buildQueryIndex(Connection& connection, const IndexSpec& index);

// Names of the valid query indexes the schema already has (an index whose
// concurrent build failed or is still running is not valid).
std::set<std::string> existingQueryIndexes(Connection& connection);

}  // namespace quillmere::store::postgres
