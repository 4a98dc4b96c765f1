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

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "field_selection.h"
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
  // Ends the subquery of an "array-contains" EXISTS check so that it stays a
  // check per document (" OFFSET 0" in PostgreSQL, which otherwise turns it
  // into a join and may again start from the entries; empty where not needed).
  std::string_view exists_per_document;
  // The SQL for a checked field's JSON text in `table`.data (value_json.h),
  // NULL when the document lacks it; null where fields are not extracted in
  // SQL.
  std::string (*field_json)(const FieldPath& field, std::string_view table);
};

// The columns of an expression index on documents, after `parent`: the
// equality-filtered fields (sorted, distinct), then the ordered fields with
// whether each is descending (the id last).
struct IndexShape {
  std::vector<std::string> equality;
  std::vector<std::pair<FieldPath, bool>> ordered;
};

struct SqlQuery {
  // Selects id, data, created, updated of the matching documents, in order;
  // with a field selection, id, created, updated and each selected field's
  // JSON text (or NULL) instead.
  std::string sql;
  std::vector<Param> params;        // for placeholders 1, 2, ...
  std::optional<IndexShape> index;  // absent when the primary key serves
};

// How an "array-contains" filter reaches the SQL. As a join on its entries,
// the planner may start from the entries: best when the value is rare (an
// account's ideas). As an EXISTS check per document, the scan must start
// from the documents' index in the query's order and stops at the limit:
// best when the value is common (a domain), where starting from the entries
// fetches and sorts thousands of documents to keep twelve. The planner cannot
// tell the two apart (one index holds every list field's entries), so the
// store counts the value's entries first (arrayEntryCount).
enum class ArrayFilterForm { kJoin, kExists };

// `query` must have passed validateQuery. With `selection`, the fields are
// extracted in the database (see SqlQuery); the dialect must have field_json.
SqlQuery compileSelect(const Query& query, const Dialect& dialect,
                       ArrayFilterForm form = ArrayFilterForm::kJoin,
                       const FieldSelection* selection = nullptr);

// Entries of the query's "array-contains" value up to which the join form is
// chosen; from this many on, the EXISTS form.
inline constexpr int kRareArrayValueEntries = 128;

// For a query whose array filter's form matters (an "array-contains" filter,
// an orderBy and a limit): SQL counting that value's entries, at most
// kRareArrayValueEntries. Absent otherwise (the join form is used).
std::optional<SqlQuery> arrayEntryCount(const Query& query, const Dialect& dialect);

// The form for a query given what arrayEntryCount counted.
inline ArrayFilterForm arrayFilterForm(std::int64_t entries) {
  return entries >= kRareArrayValueEntries ? ArrayFilterForm::kExists : ArrayFilterForm::kJoin;
}

// Compiles `query` into a backend's CompiledQuery {sql, params, index}, its
// index spec made from the index shape by `index_spec`.
template <typename Compiled, typename IndexSpecOf>
Compiled compileFor(const Query& query, const Dialect& dialect, IndexSpecOf&& index_spec,
                    ArrayFilterForm form = ArrayFilterForm::kJoin,
                    const FieldSelection* selection = nullptr) {
  SqlQuery compiled = compileSelect(query, dialect, form, selection);
  Compiled result{std::move(compiled.sql), std::move(compiled.params), std::nullopt};
  if (compiled.index) result.index = index_spec(*compiled.index);
  return result;
}

// "qm_key(<table>.data<separator>'a.b')"; throws StoreError(internal) for a
// field that is not queryable (never reached after validation).
std::string fieldKeyExpression(const Dialect& dialect, const FieldPath& field,
                               std::string_view table);

// Throws StoreError(internal) unless `field` may reach SQL text as a literal
// (isQueryableField, not the id); never reached after validation.
void checkLiteralField(const FieldPath& field);

// The field paths an index of this shape covers: equality, then ordered.
std::vector<std::string> indexedFields(const IndexShape& shape);

// The column list of the index: "parent, qm_key(data,'a'), id DESC".
std::string indexColumns(const Dialect& dialect, const IndexShape& shape);

}  // namespace quillmere::store::sql
