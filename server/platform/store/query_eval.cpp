// The in-memory side of query.h: matches, compareDocuments, evaluateQuery.
// Every rule here mirrors a clause of the SQL the stores generate.
#include <algorithm>

#include "query.h"

namespace quillmere::store {
namespace {

// The value a field path names in a document: the id for "__name__".
std::optional<Value> fieldValue(const Document& document, const FieldPath& field) {
  // For __name__ the document id is returned as text, so id filters and ordering compare ids as
  // strings.
  if (field.isDocumentId()) return Value(document.id());
  const Value* value = document.data.find(field.segments());
  // A missing field gives nullopt, and matches() treats that as no match.
  if (!value) return std::nullopt;
  return *value;
}

bool filterHolds(const Filter& filter, const Value& value) {
  switch (filter.op) {
    case FilterOp::kEqual:
      // This uses Value equality, so an integer equals the same number stored as a double.
      return value == filter.value;
    case FilterOp::kIn:
      // The value list was checked by validateQuery to be a list of 1 to 30 values.
      return std::any_of(filter.value.list().begin(), filter.value.list().end(),
                         [&](const Value& candidate) { return value == candidate; });
    case FilterOp::kArrayContains:
      // A field that is not a list never matches; otherwise one element equal to the bound
      // suffices.
      return value.isList() && std::any_of(value.list().begin(), value.list().end(),
                                           [&](const Value& item) { return item == filter.value; });
    case FilterOp::kLess:
    case FilterOp::kLessOrEqual:
    case FilterOp::kGreater:
    case FilterOp::kGreaterOrEqual: {
      // Values of another type never match, even though compare would rank them across types, so a
      // number range leaves out text.
      if (value.typeRank() != filter.value.typeRank()) return false;
      int c = compare(value, filter.value);
      if (filter.op == FilterOp::kLess) return c < 0;
      if (filter.op == FilterOp::kLessOrEqual) return c <= 0;
      if (filter.op == FilterOp::kGreater) return c > 0;
      return c >= 0;
    }
  }
  return false;
}

// Compares the document's position with the cursor's position.
int compareToCursor(const std::vector<OrderBy>& order, const Document& document,
                    const Cursor& cursor) {
  // next_value advances only on entries other than __name__, which pairs them with the cursor
  // values in the count validateQuery demands.
  std::size_t next_value = 0;
  for (const OrderBy& entry : order) {
    int c;
    if (entry.field.isDocumentId()) {
      c = compare(Value(document.id()), Value(cursor.id));
    } else {
      auto value = fieldValue(document, entry.field);
      if (!value) return -1;  // unreachable for matching documents
      c = compare(*value, cursor.values[next_value++]);
    }
    // The first difference decides, and descending flips the sign so that positive always means
    // after the cursor in result order. For example, with score desc, a document score of 5
    // against a cursor value of 7 compares to -1, flips to 1, and the document is kept.
    if (c) return entry.direction == Direction::kAscending ? c : -c;
  }
  return 0;
}

int compareInOrder(const std::vector<OrderBy>& order, const Document& a, const Document& b) {
  for (const OrderBy& entry : order) {
    auto value_a = fieldValue(a, entry.field);
    auto value_b = fieldValue(b, entry.field);
    int c;
    if (!value_a || !value_b) {
      c = value_a ? 1 : (value_b ? -1 : 0);  // only for documents that do not match
    } else {
      c = compare(*value_a, *value_b);
    }
    if (c) return entry.direction == Direction::kAscending ? c : -c;
  }
  return 0;
}

}  // namespace

bool matches(const Query& query, const Document& document) {
  // Only documents whose direct parent is the queried collection qualify.
  if (document.path.parent() != query.collection) return false;
  for (const Filter& filter : query.filters) {
    auto value = fieldValue(document, filter.field);
    if (!value || !filterHolds(filter, *value)) return false;
  }
  // A document missing any ordered field is left out, as the stores' SQL does.
  auto order = effectiveOrder(query);
  for (const OrderBy& entry : order) {
    if (!fieldValue(document, entry.field)) return false;
  }
  // Zero means the cursor's own position, which is excluded because results start after it.
  if (query.start_after && compareToCursor(order, document, *query.start_after) <= 0) {
    return false;
  }
  return true;
}

int compareDocuments(const Query& query, const Document& a, const Document& b) {
  return compareInOrder(effectiveOrder(query), a, b);
}

std::vector<Document> evaluateQuery(const Query& query, std::vector<Document> documents) {
  // Filtering first means the sort compares only documents that hold every ordered field.
  std::erase_if(documents, [&](const Document& document) { return !matches(query, document); });
  auto order = effectiveOrder(query);
  // The effective order ends with the id, so std::sort's lack of stability cannot reorder distinct
  // documents.
  std::sort(documents.begin(), documents.end(),
            [&](const Document& a, const Document& b) { return compareInOrder(order, a, b) < 0; });
  // The limit is applied only after sorting. validateQuery guarantees it is at least 1, so the
  // cast to size_t keeps its value.
  if (query.limit && documents.size() > static_cast<std::size_t>(*query.limit)) {
    documents.erase(documents.begin() + *query.limit, documents.end());
  }
  return documents;
}

}  // namespace quillmere::store
