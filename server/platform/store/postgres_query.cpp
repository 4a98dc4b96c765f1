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

constexpr sql::Dialect kDialect{'$', ", ", "", fieldJson};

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

CompiledQuery compileQuery(const Query& query, const FieldSelection* selection) {
  return sql::compileFor<CompiledQuery>(query, kDialect, indexSpec, sql::ArrayFilterForm::kJoin,
                                        selection);
}

}  // namespace quillmere::store::postgres
