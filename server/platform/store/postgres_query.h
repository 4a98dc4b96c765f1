// Compiles a validated Query into PostgreSQL SQL (placeholders $1, $2, ...)
// with the shared compiler of sql_query.h, and names the expression index
// that serves it. sql_query.h explains why field paths, unlike values, reach
// the SQL text as checked literals.
//
// Thread-safety: pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "field_selection.h"
#include "postgres_connection.h"
#include "query.h"
#include "sql_query.h"

namespace quillmere::store::postgres {

// An expression index on documents: (parent, key columns..., id).
struct IndexSpec {
  // "qm_idx_" and a hash of the columns: PostgreSQL names hold 63 bytes, too
  // few for the column list itself.
  std::string name;
  std::string create_sql;  // CREATE INDEX CONCURRENTLY IF NOT EXISTS ...
  // The field paths it indexes: the equality ones, then the ordered ones.
  std::vector<std::string> fields;
  // CREATE STATISTICS over the collection and the equality-filtered keys, or
  // empty. PostgreSQL otherwise takes the collection and each key as
  // independent, while most keys exist in one collection only: it then
  // expects a few rows where thousands match and picks a plan for a few.
  std::string statistics_sql;
};

struct CompiledQuery {
  // Selects id, data, created, updated of the matching documents, in order.
  std::string sql;
  std::vector<Param> params;       // for $1, $2, ...
  std::optional<IndexSpec> index;  // absent when the primary key serves
};

// `query` must have passed validateQuery. With `selection`, the SQL selects
// the fields instead of the data (see sql::SqlQuery). `form` is how its
// "array-contains" filter is compiled (see arrayEntryCount).
CompiledQuery compileQuery(const Query& query, sql::ArrayFilterForm form,
                           const FieldSelection* selection = nullptr);
// The same with the join form.
CompiledQuery compileQuery(const Query& query, const FieldSelection* selection = nullptr);

// For a query whose "array-contains" filter's form matters, SQL counting the
// value's entries up to sql::kRareArrayValueEntries (sql::arrayFilterForm
// turns the count into the form); absent otherwise (the join form is used).
// A common value is then checked per document while the index of the other
// filters is read in the query's order, stopping at the limit: PostgreSQL's
// estimate of how many documents hold the value among those the other filters
// match is a guess (it expected 16 of 259), and on it the planner joined
// every candidate with every entry and sorted them.
std::optional<CompiledQuery> arrayEntryCount(const Query& query);

// "qm_key(<table>.data, 'a.b')"; throws StoreError(internal) for a field that
// is not queryable (never reached after validation).
std::string fieldKeyExpression(const FieldPath& field, std::string_view table);

}  // namespace quillmere::store::postgres
