#include "sqlite_rows.h"

#include <set>

#include "sort_key.h"
#include "store_error.h"
#include "value_json.h"

namespace quillmere::store::sqlite {
namespace {

using ArrayEntry = std::pair<std::string, std::string>;  // (field path, element key)

bool isIdentifier(const std::string& key) {
  if (key.empty()) return false;
  for (char c : key) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) {
      return false;
    }
  }
  return true;
}

// One entry per element of every list reachable through queryable keys (only
// such fields can be named by array-contains).
void collectEntries(const Value::Map& map, const std::string& prefix, std::set<ArrayEntry>& out) {
  for (const auto& [key, value] : map) {
    if (!isIdentifier(key)) continue;
    std::string field = prefix.empty() ? key : prefix + "." + key;
    if (field.size() > kMaxQueryFieldBytes) continue;
    if (value.isList()) {
      for (const Value& element : value.list()) out.emplace(field, sortKey(element));
    } else if (value.isMap()) {
      collectEntries(value.map(), field, out);
    }
  }
}

std::set<ArrayEntry> entriesOf(const std::optional<Document>& document) {
  std::set<ArrayEntry> entries;
  if (document) collectEntries(document->data.map(), "", entries);
  return entries;
}

}  // namespace

std::optional<StoredRow> readRow(Connection& connection, const DocumentPath& path) {
  auto statement = connection.prepare(
      "SELECT data, created, updated FROM documents WHERE parent = ?1 AND id = ?2");
  statement->bindText(1, path.parent().str());
  statement->bindText(2, path.id());
  if (!statement->step()) return std::nullopt;
  return StoredRow{std::string(path.id()), std::string(statement->columnText(0)),
                   statement->columnInt(1), statement->columnInt(2)};
}

void bindAll(Statement& statement, const std::vector<Binding>& bindings) {
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    int index = static_cast<int>(i + 1);
    const Binding& binding = bindings[i];
    if (auto* text = std::get_if<std::string>(&binding)) {
      statement.bindText(index, *text);
    } else if (auto* blob = std::get_if<Blob>(&binding)) {
      statement.bindBlob(index, blob->bytes);
    } else {
      statement.bindInt(index, std::get<std::int64_t>(binding));
    }
  }
}

std::vector<StoredRow> queryRows(Connection& connection, const CompiledQuery& query) {
  auto statement = connection.prepare(query.sql);
  bindAll(*statement, query.bindings);
  std::vector<StoredRow> rows;
  while (statement->step()) {
    rows.push_back({std::string(statement->columnText(0)), std::string(statement->columnText(1)),
                    statement->columnInt(2), statement->columnInt(3)});
  }
  return rows;
}

Document toDocument(const CollectionPath& parent, const StoredRow& row) {
  Value data;
  try {
    data = decodeJson(row.data);
  } catch (const StoreError& error) {
    throw StoreError(ErrorCode::kInternal, "stored document " + parent.str() + "/" + row.id +
                                               " is damaged: " + error.what());
  }
  if (!data.isMap()) {
    throw StoreError(ErrorCode::kInternal,
                     "stored document " + parent.str() + "/" + row.id + " is not a map");
  }
  return Document{parent.document(row.id), std::move(data), Timestamp::fromMicros(row.created),
                  Timestamp::fromMicros(row.updated)};
}

void writeDocument(Connection& connection, const DocumentPath& path,
                   const std::optional<Document>& before, const std::optional<Document>& after) {
  std::string parent = path.parent().str();
  std::string_view id = path.id();
  if (after) {
    std::string data = encodeJson(after->data);
    if (data.size() > kMaxDocumentBytes) {
      throw StoreError(ErrorCode::kInvalidArgument,
                       "document " + path.str() + " exceeds 1 MiB when encoded");
    }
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

  std::set<ArrayEntry> old_entries = entriesOf(before);
  std::set<ArrayEntry> new_entries = entriesOf(after);
  for (const ArrayEntry& entry : old_entries) {
    if (new_entries.contains(entry)) continue;
    auto statement = connection.prepare(
        "DELETE FROM array_entries WHERE parent = ?1 AND field = ?2 AND key = ?3 AND id = ?4");
    statement->bindText(1, parent);
    statement->bindText(2, entry.first);
    statement->bindBlob(3, entry.second);
    statement->bindText(4, id);
    statement->step();
  }
  for (const ArrayEntry& entry : new_entries) {
    if (old_entries.contains(entry)) continue;
    auto statement = connection.prepare(
        "INSERT OR IGNORE INTO array_entries (parent, field, key, id) VALUES (?1, ?2, ?3, ?4)");
    statement->bindText(1, parent);
    statement->bindText(2, entry.first);
    statement->bindBlob(3, entry.second);
    statement->bindText(4, id);
    statement->step();
  }
}

}  // namespace quillmere::store::sqlite
