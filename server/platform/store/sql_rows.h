// The backend-neutral parts of the SQL stores' document rows: a row as
// stored, turning rows back into Documents, and the array_entries a document
// needs (one per element of every list field that array-contains can name).
//
// Thread-safety: pure functions over plain values.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document.h"
#include "field_selection.h"

namespace quillmere::store::sql {

// A row as stored: enough to rebuild the document, and to tell whether it
// changed since it was read. `data` is the document's JSON (value_json.h).
struct StoredRow {
  std::string id;
  std::string data;
  std::int64_t created = 0;
  std::int64_t updated = 0;

  bool operator==(const StoredRow&) const = default;
};

// Throws StoreError(internal) when the stored data does not decode to a map.
Document toDocument(const CollectionPath& parent, const StoredRow& row);
std::vector<Document> toDocuments(const CollectionPath& parent, const std::vector<StoredRow>& rows);

// A row of a field-selecting query: each selected field's JSON text, in the
// selection's order, absent when the document lacks the field.
struct SelectedRow {
  std::string id;
  std::int64_t created = 0;
  std::int64_t updated = 0;
  std::vector<std::optional<std::string>> fields;
};

// Documents holding the decoded fields, as selectFields would keep them:
// from fields extracted in SQL, or picked out of whole stored rows (decoding
// nothing else). Throw StoreError(internal) when stored data does not decode.
std::vector<Document> toSelectedDocuments(const CollectionPath& parent,
                                          const FieldSelection& selection,
                                          std::vector<SelectedRow>&& rows);
std::vector<Document> toSelectedDocuments(const CollectionPath& parent,
                                          const FieldSelection& selection,
                                          const std::vector<StoredRow>& rows);

using ArrayEntry = std::pair<std::string, std::string>;  // (field path, element sort key)

// The array_entries rows `document` needs (none when it is absent).
std::set<ArrayEntry> arrayEntriesOf(const std::optional<Document>& document);

// Calls `remove` for each entry of `before` that `after` no longer needs,
// then `add` for each entry `after` needs that `before` lacked.
template <typename Remove, typename Add>
void forEachArrayEntryChange(const std::optional<Document>& before,
                             const std::optional<Document>& after, Remove&& remove, Add&& add) {
  std::set<ArrayEntry> old_entries = arrayEntriesOf(before);
  std::set<ArrayEntry> new_entries = arrayEntriesOf(after);
  for (const ArrayEntry& entry : old_entries) {
    if (!new_entries.contains(entry)) remove(entry);
  }
  for (const ArrayEntry& entry : new_entries) {
    if (!old_entries.contains(entry)) add(entry);
  }
}

}  // namespace quillmere::store::sql
