#include "sqlite_query.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "sql_query.h"

namespace quillmere::store::sqlite {
namespace {

// No field_json: SQLite's JSON functions parse the stored text again for
// each field they extract, which costs more than reading the text and
// picking the fields out of one parse (SqliteStore::queryFields does that).
constexpr sql::Dialect kDialect{'?', ",", "+", "", nullptr};

// Names the index after its columns, and gives it statistics that make each
// further key column ten times more selective.
IndexSpec indexSpec(const sql::IndexShape& shape) {
  std::string name = "qm_idx(";
  std::string stat = "1000000 100000";
  std::int64_t rows_per_key = 1000;
  auto addStat = [&] {
    stat += " " + std::to_string(rows_per_key);
    rows_per_key = std::max<std::int64_t>(rows_per_key / 10, 1);
  };
  bool first = true;
  for (const std::string& field : shape.equality) {
    name += (std::exchange(first, false) ? "" : ",") + field;
    addStat();
  }
  for (const auto& [field, descending] : shape.ordered) {
    std::string label = field.isDocumentId() ? "id" : field.str();
    name += (std::exchange(first, false) ? "" : ",") + label + (descending ? " desc" : "");
    if (field.isDocumentId()) {
      stat += " 1";
    } else {
      addStat();
    }
  }
  name += ")";
  return IndexSpec{name,
                   "CREATE INDEX IF NOT EXISTS \"" + name + "\" ON documents(" +
                       sql::indexColumns(kDialect, shape) + ")",
                   stat, sql::indexedFields(shape)};
}

}  // namespace

std::string fieldKeyExpression(const FieldPath& field, std::string_view table) {
  return sql::fieldKeyExpression(kDialect, field, table);
}

CompiledQuery compileQuery(const Query& query, sql::ArrayFilterForm form) {
  return sql::compileFor<CompiledQuery>(query, kDialect, indexSpec, form);
}

std::optional<CompiledQuery> arrayEntryCount(const Query& query) {
  auto count = sql::arrayEntryCount(query, kDialect);
  if (!count) return std::nullopt;
  return CompiledQuery{std::move(count->sql), std::move(count->params), std::nullopt};
}

}  // namespace quillmere::store::sqlite
