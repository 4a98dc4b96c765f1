// Compiles a validated Query into SQLite SQL over the documents and
// array_entries tables, and names the expression index that serves it.
//
// Values always travel as bound parameters (sort keys as BLOBs, ids and
// paths as TEXT). Field paths cannot: SQLite matches an index expression
// only against an identical expression, and qm_key(data, ?) with a bound
// path never matches qm_key(data, 'a') in the index (checked with EXPLAIN
// QUERY PLAN), so every query would scan. Field paths are therefore embedded
// as SQL string literals, and only paths that pass isQueryableField (dotted
// [A-Za-z0-9_] segments, at most 256 bytes: no quote or other character can
// reach the SQL text) are accepted; fieldKeyExpression re-checks this itself.
//
// Thread-safety: pure functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "query.h"

namespace quillmere::store::sqlite {

struct Blob {
  std::string bytes;
};
using Binding = std::variant<std::string, Blob, std::int64_t>;  // TEXT, BLOB or INTEGER

// An expression index on documents: (parent, key columns..., id).
struct IndexSpec {
  std::string name;        // "qm_idx(isPublic,createdAt desc,id desc)"
  std::string create_sql;  // CREATE INDEX IF NOT EXISTS ...
  // Its sqlite_stat1 entry (see sqlite_schema.h): many documents per
  // collection, few per key value.
  std::string stat;
};

struct CompiledQuery {
  // Selects id, data, created, updated of the matching documents, in order.
  std::string sql;
  std::vector<Binding> bindings;   // for ?1, ?2, ...
  std::optional<IndexSpec> index;  // absent when the primary key serves
};

// `query` must have passed validateQuery.
CompiledQuery compileQuery(const Query& query);

// "qm_key(<table>.data,'a.b')"; throws StoreError(internal) for a field that
// is not queryable (never reached after validation).
std::string fieldKeyExpression(const FieldPath& field, std::string_view table);

}  // namespace quillmere::store::sqlite
