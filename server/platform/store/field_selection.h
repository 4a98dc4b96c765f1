// FieldSelection: the fields a read keeps of each document (Store::queryFields).
// Summaries over a whole collection use a handful of fields of documents that
// hold much more (an idea's overview and report): PostgreSQL extracts them in
// SQL; the SQLite store decodes only them from one parse of the stored text.
//
// Rules (each breach is StoreError(invalid-argument)): 1 to kMaxSelectedFields
// fields, each a queryable dotted path (query.h; not "__name__"), none equal
// to or inside another. The stores embed the paths in SQL as literals, which
// these rules keep safe, as for query fields.
//
// Thread-safety: a value type and pure functions.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "document_path.h"
#include "value.h"

namespace quillmere::store {

inline constexpr std::size_t kMaxSelectedFields = 64;

class FieldSelection {
 public:
  // Dotted paths ("title", "profile.city"). Throws StoreError(invalid-argument).
  FieldSelection(std::initializer_list<std::string_view> dotted);
  explicit FieldSelection(std::vector<FieldPath> fields);

  const std::vector<FieldPath>& fields() const { return fields_; }

 private:
  std::vector<FieldPath> fields_;
};

// A selected document's data: `data` keeps each selected field it has, with
// the maps that enclose a nested one; fields it lacks (or whose enclosing
// value is not a map) are absent.
Value selectFields(const Value& data, const FieldSelection& selection);

// Sets `value` at `field` of `data`, creating the maps that enclose it.
void placeField(Value::Map& data, const FieldPath& field, Value value);

}  // namespace quillmere::store
