// The backend-neutral part of compiling a validated Query into SQL over the
// documents and array_entries tables: the SELECT text, its parameters, and
// the shape of the expression index that would serve it. The backends
// (sqlite_query.h, postgres_query.h) supply a Dialect and turn the index
// shape into their own index name and DDL.
//
// Values always travel as bound parameters (sort keys as bytes, ids and
// paths as text). Field paths cannot: both SQLite and PostgreSQL use an
// expression index only for a query expression that matches it, and
// qm_key(data, <placeholder>) with a bound path never matches
// qm_key(data, 'a') in the index (SQLite: checked with EXPLAIN QUERY PLAN;
// PostgreSQL: a generic plan could never use the index), so every query
// would scan. Field paths are therefore embedded as SQL string literals, and
// only paths that pass isQueryableField (dotted [A-Za-z0-9_] segments, at
// most 256 bytes: no quote or other character can reach the SQL text) are
// accepted; fieldKeyExpression re-checks this itself.
//
// Thread-safety: pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "query.h"
#include "sql_param.h"

namespace quillmere::store::sql {

// What differs between the backends' SQL text.
struct Dialect {
  char placeholder_prefix;                  // '?' for ?1, ?2, ... or '$' for $1, $2, ...
  std::string_view key_argument_separator;  // between qm_key's two arguments: "," or ", "
  // Put before an ORDER BY term to keep the planner from reading an index in
  // that order instead of sorting ("+" in SQLite; empty where not needed).
  std::string_view order_without_index;
};

// The columns of an expression index on documents, after `parent`: the
// equality-filtered fields (sorted, distinct), then the ordered fields with
// whether each is descending (the id last).
struct IndexShape {
  std::vector<std::string> equality;
  std::vector<std::pair<FieldPath, bool>> ordered;
};

struct SqlQuery {
  // Selects id, data, created, updated of the matching documents, in order.
  std::string sql;
  std::vector<Param> params;        // for placeholders 1, 2, ...
  std::optional<IndexShape> index;  // absent when the primary key serves
};

// `query` must have passed validateQuery.
SqlQuery compileSelect(const Query& query, const Dialect& dialect);

// Compiles `query` into a backend's CompiledQuery {sql, params, index}, its
// index spec made from the index shape by `index_spec`.
template <typename Compiled, typename IndexSpecOf>
Compiled compileFor(const Query& query, const Dialect& dialect, IndexSpecOf&& index_spec) {
  SqlQuery compiled = compileSelect(query, dialect);
  Compiled result{std::move(compiled.sql), std::move(compiled.params), std::nullopt};
  if (compiled.index) result.index = index_spec(*compiled.index);
  return result;
}

// "qm_key(<table>.data<separator>'a.b')"; throws StoreError(internal) for a
// field that is not queryable (never reached after validation).
std::string fieldKeyExpression(const Dialect& dialect, const FieldPath& field,
                               std::string_view table);

// The field paths an index of this shape covers: equality, then ordered.
std::vector<std::string> indexedFields(const IndexShape& shape);

// The column list of the index: "parent, qm_key(data,'a'), id DESC".
std::string indexColumns(const Dialect& dialect, const IndexShape& shape);

}  // namespace quillmere::store::sql
