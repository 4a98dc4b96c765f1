/*
 * Runs the SQL for single-document reads, compiled queries and writes on a connection the caller
 * supplies. writeDocument updates the documents row first and then applies only the array_entries
 * differences between `before` and `after`, so it relies on `before` matching what is stored. Each
 * statement comes from the connection's cache and is reset when its Use ends.
 */
#include "sqlite_rows.h"

#include <string_view>
#include <variant>

#include "store_error.h"
#include "value_json.h"

namespace quillmere::store::sqlite {
namespace {

// Binds (parent, field, key, id) to ?1..?4 and runs the statement.
void bindArrayEntry(Statement& statement, const std::string& parent, const sql::ArrayEntry& entry,
                    std::string_view id) {
  statement.bindText(1, parent);
  statement.bindText(2, entry.first);
  // The key is bound as a BLOB, the storage class that the array_entries key column is declared
  // with.
  statement.bindBlob(3, entry.second);
  statement.bindText(4, id);
  statement.step();
}

}  // namespace

std::optional<StoredRow> readRow(Connection& connection, const DocumentPath& path) {
  auto statement = connection.prepare(
      "SELECT data, created, updated FROM documents WHERE parent = ?1 AND id = ?2");
  statement->bindText(1, path.parent().str());
  statement->bindText(2, path.id());
  if (!statement->step()) return std::nullopt;
  // The columns are copied into strings here because the views die when the Use resets the
  // statement.
  return StoredRow{std::string(path.id()), std::string(statement->columnText(0)),
                   statement->columnInt(1), statement->columnInt(2)};
}

void bindAll(Statement& statement, const std::vector<sql::Param>& params) {
  for (std::size_t i = 0; i < params.size(); ++i) {
    // SQLite placeholders count from 1, so params[0] binds ?1.
    int index = static_cast<int>(i + 1);
    const sql::Param& param = params[i];
    if (auto* text = std::get_if<std::string>(&param)) {
      statement.bindText(index, *text);
    } else if (auto* blob = std::get_if<sql::Bytes>(&param)) {
      statement.bindBlob(index, blob->bytes);
    } else {
      statement.bindInt(index, std::get<std::int64_t>(param));
    }
  }
}

std::vector<StoredRow> queryRows(Connection& connection, const CompiledQuery& query) {
  auto statement = connection.prepare(query.sql);
  bindAll(*statement, query.params);
  std::vector<StoredRow> rows;
  while (statement->step()) {
    rows.push_back({std::string(statement->columnText(0)), std::string(statement->columnText(1)),
                    statement->columnInt(2), statement->columnInt(3)});
  }
  return rows;
}

void writeDocument(Connection& connection, const DocumentPath& path,
                   const std::optional<Document>& before, const std::optional<Document>& after) {
  std::string parent = path.parent().str();
  std::string_view id = path.id();
  if (after) {
    std::string data = encodeJson(after->data);
    // The limit applies to the encoded JSON: 1 << 20, or 1048576 bytes.
    if (data.size() > kMaxDocumentBytes) {
      throw StoreError(ErrorCode::kInvalidArgument,
                       "document " + path.str() + " exceeds 1 MiB when encoded");
    }
    // OR REPLACE overwrites any row with the same (parent, id), so a create and an update share
    // this statement.
    auto statement = connection.prepare(
        "INSERT OR REPLACE INTO documents (parent, id, data, created, updated) "
        "VALUES (?1, ?2, ?3, ?4, ?5)");
    statement->bindText(1, parent);
    statement->bindText(2, id);
    statement->bindText(3, data);
    statement->bindInt(4, after->created.micros());
    statement->bindInt(5, after->updated.micros());
    statement->step();
  } else if (before) {
    auto statement = connection.prepare("DELETE FROM documents WHERE parent = ?1 AND id = ?2");
    statement->bindText(1, parent);
    statement->bindText(2, id);
    statement->step();
  }

  // Example: a list field going from ["a","b"] to ["b","c"] deletes the entry for the sort key of
  // "a", inserts one for "c" and leaves "b" untouched.
  sql::forEachArrayEntryChange(
      before, after,
      [&](const sql::ArrayEntry& entry) {
        auto statement = connection.prepare(
            "DELETE FROM array_entries WHERE parent = ?1 AND field = ?2 AND key = ?3 AND id = ?4");
        bindArrayEntry(*statement, parent, entry, id);
      },
      [&](const sql::ArrayEntry& entry) {
        auto statement = connection.prepare(
            "INSERT OR IGNORE INTO array_entries (parent, field, key, id) VALUES (?1, ?2, ?3, ?4)");
        bindArrayEntry(*statement, parent, entry, id);
      });
}

}  // namespace quillmere::store::sqlite
