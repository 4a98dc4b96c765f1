// Compiles a validated Query into SQLite SQL (placeholders ?1, ?2, ...) with
// the shared compiler of sql_query.h, and names the expression index that
// serves it together with its planner statistics. sql_query.h explains why
// field paths, unlike values, reach the SQL text as checked literals.
//
// Thread-safety: pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "query.h"
#include "sql_param.h"
#include "sql_query.h"

namespace quillmere::store::sqlite {

// An expression index on documents: (parent, key columns..., id).
struct IndexSpec {
  std::string name;        // "qm_idx(isPublic,createdAt desc,id desc)"
  std::string create_sql;  // CREATE INDEX IF NOT EXISTS ...
  // Its sqlite_stat1 entry (see sqlite_schema.h): many documents per
  // collection, few per key value.
  std::string stat;
  // The field paths it indexes: the equality ones, then the ordered ones.
  std::vector<std::string> fields;
};

struct CompiledQuery {
  // Selects id, data, created, updated of the matching documents, in order.
  std::string sql;
  std::vector<sql::Param> params;  // for ?1, ?2, ...
  std::optional<IndexSpec> index;  // absent when the primary key serves
};

// `query` must have passed validateQuery.
CompiledQuery compileQuery(const Query& query,
                           sql::ArrayFilterForm form = sql::ArrayFilterForm::kJoin);

// SQL counting the entries of the query's "array-contains" value, when the
// form of that filter matters (see sql::arrayEntryCount).
std::optional<CompiledQuery> arrayEntryCount(const Query& query);

// "qm_key(<table>.data,'a.b')"; throws StoreError(internal) for a field that
// is not queryable (never reached after validation).
std::string fieldKeyExpression(const FieldPath& field, std::string_view table);

}  // namespace quillmere::store::sqlite
