// Compiles a validated Query into PostgreSQL SQL over the documents and
// array_entries tables, and names the expression index that serves it.
//
// Values always travel as bound parameters (sort keys as bytea, ids and
// paths as text). Field paths do not: PostgreSQL uses an expression index
// only for a query expression that matches it, and qm_key(data, $1) is not
// qm_key(data, 'a') to the planner (a generic plan could never use the
// index). Field paths are therefore embedded as SQL string literals, and only
// paths that pass isQueryableField (dotted [A-Za-z0-9_] segments, at most 256
// bytes: no quote or other character can reach the SQL text) are accepted;
// fieldKeyExpression re-checks this itself.
//
// Thread-safety: pure functions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "postgres_connection.h"
#include "query.h"

namespace quillmere::store::postgres {

// An expression index on documents: (parent, key columns..., id).
struct IndexSpec {
  // "qm_idx_" and a hash of the columns: PostgreSQL names hold 63 bytes, too
  // few for the column list itself.
  std::string name;
  std::string create_sql;  // CREATE INDEX IF NOT EXISTS ...
};

struct CompiledQuery {
  // Selects id, data, created, updated of the matching documents, in order.
  std::string sql;
  std::vector<Param> params;       // for $1, $2, ...
  std::optional<IndexSpec> index;  // absent when the primary key serves
};

// `query` must have passed validateQuery.
CompiledQuery compileQuery(const Query& query);

// "qm_key(<table>.data, 'a.b')"; throws StoreError(internal) for a field that
// is not queryable (never reached after validation).
std::string fieldKeyExpression(const FieldPath& field, std::string_view table);

}  // namespace quillmere::store::postgres
