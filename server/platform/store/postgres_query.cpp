#include "postgres_query.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "sql_query.h"

namespace quillmere::store::postgres {
namespace {

// (data -> 'a' -> 'b')::text: the field's JSON text, or NULL. Text keys
// never index into a list, as in the SQLite store.
std::string fieldJson(const FieldPath& field, std::string_view table) {
  std::string sql = "(" + std::string(table) + ".data";
  for (const std::string& segment : field.segments()) sql += " -> '" + segment + "'";
  return sql + ")::text";
}

constexpr sql::Dialect kDialect{'$', ", ", "", " OFFSET 0", fieldJson};

// FNV-1a, 64 bits: a stable short name for an index's column list.
std::string hashName(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
  return buffer;
}

IndexSpec indexSpec(const sql::IndexShape& shape) {
  std::string columns = sql::indexColumns(kDialect, shape);
  std::string hash = hashName(columns);
  std::string name = "qm_idx_" + hash;
  IndexSpec spec{
      name, "CREATE INDEX CONCURRENTLY IF NOT EXISTS " + name + " ON documents (" + columns + ")",
      sql::indexedFields(shape), ""};
  // Statistics take at most eight columns and expressions.
  if (!shape.equality.empty() && shape.equality.size() <= 7) {
    std::string keys;
    for (const std::string& field : shape.equality) {
      keys += ", (" + sql::fieldKeyExpression(kDialect, FieldPath::parse(field), "") + ")";
    }
    spec.statistics_sql = "CREATE STATISTICS IF NOT EXISTS qm_stat_" + hash + " (mcv) ON parent" +
                          keys + " FROM documents";
  }
  return spec;
}

}  // namespace

std::string fieldKeyExpression(const FieldPath& field, std::string_view table) {
  return sql::fieldKeyExpression(kDialect, field, table);
}

CompiledQuery compileQuery(const Query& query, sql::ArrayFilterForm form,
                           const FieldSelection* selection) {
  return sql::compileFor<CompiledQuery>(query, kDialect, indexSpec, form, selection);
}

CompiledQuery compileQuery(const Query& query, const FieldSelection* selection) {
  return compileQuery(query, sql::ArrayFilterForm::kJoin, selection);
}

std::optional<CompiledQuery> arrayEntryCount(const Query& query) {
  // A value's entries are kept in id order (array_entries' primary key), so
  // for a query ordered by the id alone the join reads them in the query's
  // order and stops at the limit as well, probing one document per entry;
  // a check per document would walk an index of the other filters and sort.
  std::vector<OrderBy> order = effectiveOrder(query);
  if (order.size() == 1 && order.front().field.isDocumentId()) return std::nullopt;
  auto count = sql::arrayEntryCount(query, kDialect);
  if (!count) return std::nullopt;
  return CompiledQuery{std::move(count->sql), std::move(count->params), std::nullopt};
}

}  // namespace quillmere::store::postgres
