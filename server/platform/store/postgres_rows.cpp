/*
 * Turns document values into the statements of the PostgreSQL store and turns result rows back
 * into StoredRow and SelectedRow. encodeStorageJson writes a Value as the JSON text bound to the
 * jsonb data column. appendWriteStatements builds the insert, update or delete of one document,
 * plus the array_entries rows that change between its before and after versions. writeDocument
 * sends those statements in one execAll round trip. The point reads and writes are marked
 * prepared, so each is planned once per connection, while queryRows and querySelectedRows run
 * compiled query SQL directly.
 */
#include "postgres_rows.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "store_error.h"
#include "value_json.h"

namespace quillmere::store::postgres {
namespace {

[[noreturn]] void invalid(const std::string& message) {
  throw StoreError(ErrorCode::kInvalidArgument, message);
}

void appendText(std::string& out, std::string_view text) {
  // PostgreSQL text and jsonb cannot hold U+0000, so the string is rejected here as an invalid
  // argument instead of failing inside the database.
  if (text.find('\0') != std::string_view::npos) {
    invalid("text containing U+0000 cannot be stored in PostgreSQL");
  }
  appendJsonString(out, text);
}

void appendStorageJson(std::string& out, const Value& value, int depth) {
  char buffer[400];  // the longest fixed-notation double (denormals) takes about 330
  switch (value.type()) {
    case Value::Type::kNull:
      out += "null";
      return;
    case Value::Type::kBool:
      out += value.boolean() ? "true" : "false";
      return;
    case Value::Type::kInt: {
      // An int64 takes at most 20 characters, well within the buffer.
      auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value.integer());
      out.append(buffer, end);
      return;
    }
    case Value::Type::kDouble: {
      double d = value.real();
      if (!std::isfinite(d)) invalid("NaN and infinity cannot be encoded as JSON");
      // The shortest fixed notation that reads back as the same double.
      auto [end, error] =
          std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed);
      if (error != std::errc()) invalid("a double could not be formatted");
      std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
      out += digits;
      // A whole double such as 2.0 is written as "2.0", which keeps it apart from the integer 2 in
      // the stored text.
      if (digits.find('.') == std::string_view::npos) out += ".0";
      return;
    }
    case Value::Type::kTimestamp: {
      Timestamp t = value.timestamp();
      // 1.5 seconds after the epoch is stored as {"$ts":[1,500000000]}.
      out += "{\"$ts\":[" + std::to_string(t.seconds) + "," + std::to_string(t.nanoseconds) + "]}";
      return;
    }
    case Value::Type::kString:
      appendText(out, value.string());
      return;
    case Value::Type::kList: {
      // Depth starts at 1 for the top value, so a list or map at depth kMaxValueDepth + 1 is
      // rejected before its items are written.
      if (depth > kMaxValueDepth) invalid("values nest too deeply");
      out += '[';
      bool first = true;
      for (const Value& item : value.list()) {
        if (!std::exchange(first, false)) out += ',';
        appendStorageJson(out, item, depth + 1);
      }
      out += ']';
      return;
    }
    case Value::Type::kMap: {
      if (depth > kMaxValueDepth) invalid("values nest too deeply");
      out += '{';
      bool first = true;
      for (const auto& [key, item] : value.map()) {
        if (!std::exchange(first, false)) out += ',';
        // A key that starts with '$' gets one more '$': "$ts" is written "$$ts". A user map thus
        // never looks like the timestamp object written above.
        appendText(out, key.starts_with('$') ? "$" + key : key);
        out += ':';
        appendStorageJson(out, item, depth + 1);
      }
      out += '}';
      return;
    }
  }
}

}  // namespace

std::string encodeStorageJson(const Value& value) {
  std::string out;
  appendStorageJson(out, value, 1);
  return out;
}

// The FOR UPDATE form locks the row for the rest of the transaction. Its SQL text differs, so it
// is prepared under its own name.
Statement readRowStatement(const DocumentPath& path, bool for_update) {
  return {
      std::string("SELECT data, created, updated FROM documents WHERE parent = $1 AND id = $2") +
          (for_update ? " FOR UPDATE" : ""),
      {path.parent().str(), std::string(path.id())},
      true};
}

std::optional<StoredRow> rowFrom(const Result& result, const DocumentPath& path) {
  if (result.rows() == 0) return std::nullopt;
  // Columns follow readRowStatement's SELECT: data, created, updated. The id comes from the path,
  // not from the row.
  return StoredRow{std::string(path.id()), std::string(result.text(0, 0)), result.integer(0, 1),
                   result.integer(0, 2)};
}

std::optional<StoredRow> readRow(Connection& connection, const DocumentPath& path,
                                 bool for_update) {
  Statement statement = readRowStatement(path, for_update);
  return rowFrom(connection.exec(statement), path);
}

std::vector<StoredRow> queryRows(Connection& connection, const CompiledQuery& query) {
  Result result = connection.exec(query.sql, query.params);
  std::vector<StoredRow> rows;
  rows.reserve(static_cast<std::size_t>(result.rows()));
  for (int row = 0; row < result.rows(); ++row) {
    // Columns follow CompiledQuery's SELECT: id, data, created, updated.
    rows.push_back({std::string(result.text(row, 0)), std::string(result.text(row, 1)),
                    result.integer(row, 2), result.integer(row, 3)});
  }
  return rows;
}

std::vector<sql::SelectedRow> querySelectedRows(Connection& connection, const CompiledQuery& query,
                                                std::size_t field_count) {
  Result result = connection.exec(query.sql, query.params);
  std::vector<sql::SelectedRow> rows;
  rows.reserve(static_cast<std::size_t>(result.rows()));
  for (int row = 0; row < result.rows(); ++row) {
    sql::SelectedRow selected{
        std::string(result.text(row, 0)), result.integer(row, 1), result.integer(row, 2), {}};
    selected.fields.reserve(field_count);
    for (std::size_t i = 0; i < field_count; ++i) {
      // The selected fields follow id, created and updated. A SQL NULL becomes a
      // default-constructed entry rather than text.
      int column = static_cast<int>(i) + 3;
      if (result.isNull(row, column)) {
        selected.fields.emplace_back();
      } else {
        selected.fields.emplace_back(std::string(result.text(row, column)));
      }
    }
    rows.push_back(std::move(selected));
  }
  return rows;
}

void appendWriteStatements(std::vector<Statement>& out, const DocumentPath& path,
                           const std::optional<Document>& before,
                           const std::optional<Document>& after) {
  std::string parent = path.parent().str();
  std::string id(path.id());
  if (after) {
    std::string data = encodeStorageJson(after->data);
    // The limit is checked on the encoded JSON, the form actually stored, before any statement is
    // sent.
    if (data.size() > kMaxDocumentBytes) {
      invalid("document " + path.str() + " exceeds 1 MiB when encoded");
    }
    // A plain INSERT for a new document: if another session created it since
    // it was read, the unique violation surfaces as a Conflict.
    out.push_back({before ? "UPDATE documents SET data = $3::jsonb, created = $4, updated = $5 "
                            "WHERE parent = $1 AND id = $2"
                          : "INSERT INTO documents (parent, id, data, created, updated) "
                            "VALUES ($1, $2, $3::jsonb, $4, $5)",
                   {parent, id, std::move(data), after->created.micros(), after->updated.micros()},
                   true});
  } else if (before) {
    // With neither a before nor an after document, no document statement is added.
    out.push_back({"DELETE FROM documents WHERE parent = $1 AND id = $2", {parent, id}, true});
  }

  // Entries removed between before and after are deleted, and added ones are inserted with their
  // key bound as bytea. ON CONFLICT DO NOTHING makes inserting an entry that already exists a
  // no-op.
  sql::forEachArrayEntryChange(
      before, after,
      [&](const sql::ArrayEntry& entry) {
        out.push_back(
            {"DELETE FROM array_entries WHERE parent = $1 AND field = $2 AND key = $3 AND id = $4",
             {parent, entry.first, Bytes{entry.second}, id},
             true});
      },
      [&](const sql::ArrayEntry& entry) {
        out.push_back(
            {"INSERT INTO array_entries (parent, field, key, id) VALUES ($1, $2, $3, $4) "
             "ON CONFLICT DO NOTHING",
             {parent, entry.first, Bytes{entry.second}, id},
             true});
      });
}

void writeDocument(Connection& connection, const DocumentPath& path,
                   const std::optional<Document>& before, const std::optional<Document>& after) {
  std::vector<Statement> statements;
  appendWriteStatements(statements, path, before, after);
  // The results are discarded. The first statement that fails is thrown as Conflict or StoreError
  // once every answer has been read.
  connection.execAll(statements);
}

}  // namespace quillmere::store::postgres
