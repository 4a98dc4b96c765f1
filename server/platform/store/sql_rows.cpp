/*
 * Turns rows read from the documents table into Document values and derives a document's
 * array_entries rows. Full rows have their data JSON decoded and must hold a map; selected rows
 * are rebuilt from the requested fields only, either from per-field JSON columns or by decoding
 * just those fields from the stored data. Each decoding failure is rethrown as an internal error
 * naming the damaged document's path.
 */
#include "sql_rows.h"

#include "json_fields.h"
#include "query.h"
#include "sort_key.h"
#include "store_error.h"
#include "value_json.h"

namespace quillmere::store::sql {
namespace {

// Accepts only non-empty runs of ASCII letters, digits and underscores, the characters a queryable
// field segment may hold.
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
    // A longer path cannot be named in a query, so it gets no entries; its sub-maps are skipped
    // too, since every deeper path is longer still.
    if (field.size() > kMaxQueryFieldBytes) continue;
    if (value.isList()) {
      // Only direct elements get entries; lists and maps inside a list are not descended into. The
      // set drops equal keys, so [1, 1.0, 1] yields one entry.
      for (const Value& element : value.list()) out.emplace(field, sortKey(element));
    } else if (value.isMap()) {
      collectEntries(value.map(), field, out);
    }
  }
}

}  // namespace

Document toDocument(const CollectionPath& parent, const StoredRow& row) {
  Value data;
  try {
    data = decodeJson(row.data);
  } catch (const StoreError& error) {
    throw StoreError(ErrorCode::kInternal, "stored document " + parent.str() + "/" + row.id +
                                               " is damaged: " + error.what());
  }
  // JSON that decodes to a scalar or list cannot be a document's data.
  if (!data.isMap()) {
    throw StoreError(ErrorCode::kInternal,
                     "stored document " + parent.str() + "/" + row.id + " is not a map");
  }
  return Document{parent.document(row.id), std::move(data), Timestamp::fromMicros(row.created),
                  Timestamp::fromMicros(row.updated)};
}

std::vector<Document> toDocuments(const CollectionPath& parent,
                                  const std::vector<StoredRow>& rows) {
  std::vector<Document> documents;
  documents.reserve(rows.size());
  for (const StoredRow& row : rows) documents.push_back(toDocument(parent, row));
  return documents;
}

std::vector<Document> toSelectedDocuments(const CollectionPath& parent,
                                          const FieldSelection& selection,
                                          std::vector<SelectedRow>&& rows) {
  const auto& fields = selection.fields();
  std::vector<Document> documents;
  documents.reserve(rows.size());
  for (SelectedRow& row : rows) {
    Value::Map data;
    // Entries are positional: row.fields[i] is the JSON of fields[i], in the order the SELECT
    // listed them; a NULL column means the document lacks that field, which then stays absent
    // rather than null.
    for (std::size_t i = 0; i < fields.size() && i < row.fields.size(); ++i) {
      if (!row.fields[i]) continue;
      try {
        placeField(data, fields[i], decodeJson(*row.fields[i]));
      } catch (const StoreError& error) {
        throw StoreError(ErrorCode::kInternal, "stored document " + parent.str() + "/" + row.id +
                                                   " is damaged: " + error.what());
      }
    }
    documents.push_back(Document{parent.document(row.id), std::move(data),
                                 Timestamp::fromMicros(row.created),
                                 Timestamp::fromMicros(row.updated)});
  }
  return documents;
}

std::vector<Document> toSelectedDocuments(const CollectionPath& parent,
                                          const FieldSelection& selection,
                                          const std::vector<StoredRow>& rows) {
  const auto& fields = selection.fields();
  std::vector<Document> documents;
  documents.reserve(rows.size());
  for (const StoredRow& row : rows) {
    std::vector<std::optional<Value>> values;
    try {
      // The whole data text is read but only the requested fields are decoded; values[i] answers
      // fields[i].
      values = decodeJsonFields(row.data, fields);
    } catch (const StoreError& error) {
      throw StoreError(ErrorCode::kInternal, "stored document " + parent.str() + "/" + row.id +
                                                 " is damaged: " + error.what());
    }
    Value::Map data;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (values[i]) placeField(data, fields[i], std::move(*values[i]));
    }
    documents.push_back(Document{parent.document(row.id), std::move(data),
                                 Timestamp::fromMicros(row.created),
                                 Timestamp::fromMicros(row.updated)});
  }
  return documents;
}

std::set<ArrayEntry> arrayEntriesOf(const std::optional<Document>& document) {
  std::set<ArrayEntry> entries;
  // An absent document yields an empty set.
  if (document) collectEntries(document->data.map(), "", entries);
  return entries;
}

}  // namespace quillmere::store::sql
