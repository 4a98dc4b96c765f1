// Query: the model of a collection query (filters, ordering, limit and a
// start-after cursor), its validation, its wire form, and an in-memory
// evaluator that gives the same answers as the stores' SQL, so the live-query
// hub can maintain listener results without going back to the database.
//
// Rules enforced by validateQuery (each breach is StoreError(invalid-argument)):
//  - a field is "__name__" (the document id) or dotted segments of
//    [A-Za-z0-9_], at most 256 bytes in all (the stores embed field paths in
//    SQL, so nothing else may reach it);
//  - at most 32 filters and 8 orderBy entries;
//  - "in" takes a list of 1 to 30 values;
//  - at most one "array-contains", never on "__name__";
//  - a "__name__" filter compares with document ids (valid path segments);
//  - range filters (<, <=, >, >=) all name the same field, and when orderBy is
//    given its first entry is that field;
//  - orderBy names each field once and "__name__" only last;
//  - limit is at least 1;
//  - startAfter holds a document id and one value per ordered field
//    (orderBy entries other than "__name__", or the range field when orderBy
//    is absent).
//
// Semantics: a filter on a field the document lacks does not match; a range
// filter only matches values of the bound's type (a number range never
// returns text); "==" and "in" compare like Value equality (1 == 1.0); a
// document without an ordered field is left out. Results are ordered by the
// effective order (see effectiveOrder) and then cut by the cursor and limit.
//
// Thread-safety: value types and pure functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document.h"
#include "document_path.h"
#include "value.h"

namespace quillmere::store {

enum class FilterOp { kEqual, kLess, kLessOrEqual, kGreater, kGreaterOrEqual, kIn, kArrayContains };
enum class Direction { kAscending, kDescending };

// "==", "<", "<=", ">", ">=", "in", "array-contains".
std::string_view filterOpName(FilterOp op);
bool isRangeOp(FilterOp op);

struct Filter {
  FieldPath field;
  FilterOp op;
  Value value;
};

struct OrderBy {
  FieldPath field;
  Direction direction = Direction::kAscending;
};

// A position to start after: the cursor document's id and its values for the
// ordered fields, in order.
struct Cursor {
  std::string id;
  std::vector<Value> values;
};

inline constexpr std::size_t kMaxInValues = 30;
inline constexpr std::size_t kMaxFilters = 32;
inline constexpr std::size_t kMaxOrderBy = 8;
inline constexpr std::size_t kMaxQueryFieldBytes = 256;

struct Query {
  CollectionPath collection;
  std::vector<Filter> filters;
  std::vector<OrderBy> order_by;
  std::optional<std::int64_t> limit;
  std::optional<Cursor> start_after;

  // Builders; field paths are dotted ("a.b") or "__name__". They throw
  // StoreError(invalid-argument) on a malformed field path only; the rest
  // is checked by validateQuery.
  Query& where(std::string_view field, FilterOp op, Value value);
  Query& orderBy(std::string_view field, Direction direction = Direction::kAscending);
  Query& limitTo(std::int64_t count);
  Query& startAfter(std::string id, std::vector<Value> values);
};

// Throws StoreError(invalid-argument) naming the broken rule.
void validateQuery(const Query& query);

// True when the field path may appear in a query (see the rules above).
bool isQueryableField(const FieldPath& field);

// The ordering results follow: orderBy, or the range field ascending when
// orderBy is absent, always ending with "__name__" (in the direction of the
// last entry, ascending when there is none). Assumes a valid query.
std::vector<OrderBy> effectiveOrder(const Query& query);

// Parses the wire shape
//   {"collection":"ideas","where":[[field,op,V]...],"orderBy":[[field,"asc"|"desc"]...],
//    "limit":25,"startAfter":[id,V...]}
// (values in the JSON encoding of value_json.h) and validates it. Throws
// StoreError(invalid-argument).
Query parseQueryJson(std::string_view json);
// The same from the decoded JSON (a query inside a larger message).
Query parseQueryValue(const Value& root);
std::string encodeQueryJson(const Query& query);

// Whether `document` belongs to the results of `query` when no limit applies
// (collection, filters, ordered fields present, after the cursor). Assumes a
// valid query.
bool matches(const Query& query, const Document& document);

// Orders two documents that match `query` by its effective order: negative
// when `a` comes first. Assumes a valid query.
int compareDocuments(const Query& query, const Document& a, const Document& b);

// Filters, sorts and limits `documents` as the stores answer `query`.
std::vector<Document> evaluateQuery(const Query& query, std::vector<Document> documents);

}  // namespace quillmere::store
