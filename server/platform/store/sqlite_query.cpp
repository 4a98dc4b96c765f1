#include "sqlite_query.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "sql_query.h"

namespace quillmere::store::sqlite {
namespace {

// data -> '$."a"."b"': the field's JSON text as stored, or NULL.
std::string fieldJson(const FieldPath& field, std::string_view table) {
  std::string path = "$";
  for (const std::string& segment : field.segments()) path += ".\"" + segment + "\"";
  return std::string(table) + ".data -> '" + path + "'";
}

constexpr sql::Dialect kDialect{'?', ",", "+", fieldJson};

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

CompiledQuery compileQuery(const Query& query, sql::ArrayFilterForm form,
                           const FieldSelection* selection) {
  return sql::compileFor<CompiledQuery>(query, kDialect, indexSpec, form, selection);
}

std::optional<CompiledQuery> arrayEntryCount(const Query& query) {
  auto count = sql::arrayEntryCount(query, kDialect);
  if (!count) return std::nullopt;
  return CompiledQuery{std::move(count->sql), std::move(count->params), std::nullopt};
}

}  // namespace quillmere::store::sqlite
