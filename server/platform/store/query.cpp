/*
 * Checks queries before any store runs them and offers chainable builders that fill a Query
 * without judging it. The builders only parse field paths; validateQuery then enforces the counts,
 * operator combinations, field shapes, limit and cursor length, and throws on the first rule
 * broken. effectiveOrder turns the given orderBy into the full ordering results follow, and
 * validateQuery uses it to count the values a cursor must carry.
 */
#include "query.h"

#include <set>
#include <utility>

#include "store_error.h"

namespace quillmere::store {
namespace {

// Every rule breach in this file leaves through here, so callers always get StoreError with the
// invalid-argument code and a message naming the rule.
[[noreturn]] void invalid(const std::string& message) {
  throw StoreError(ErrorCode::kInvalidArgument, message);
}

// Bytes are compared by value, so any byte outside ASCII letters, digits and underscore fails; the
// stores embed these names in SQL.
bool isIdentifierSegment(const std::string& segment) {
  if (segment.empty()) return false;
  for (char c : segment) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

void checkField(const FieldPath& field) {
  if (!isQueryableField(field)) {
    invalid("field \"" + field.str() +
            "\" cannot be queried: use \"__name__\" or segments of [A-Za-z0-9_], at most 256 "
            "bytes");
  }
}

// A __name__ comparison must carry text that validateSegment accepts, because it is compared
// against document ids.
void checkDocumentId(const Value& value, std::string_view what) {
  if (!value.isString()) invalid(std::string(what) + " on __name__ needs a document id (text)");
  validateSegment(value.string());
}

}  // namespace

std::string_view filterOpName(FilterOp op) {
  switch (op) {
    case FilterOp::kEqual:
      return "==";
    case FilterOp::kLess:
      return "<";
    case FilterOp::kLessOrEqual:
      return "<=";
    case FilterOp::kGreater:
      return ">";
    case FilterOp::kGreaterOrEqual:
      return ">=";
    case FilterOp::kIn:
      return "in";
    case FilterOp::kArrayContains:
      return "array-contains";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

bool isRangeOp(FilterOp op) {
  return op == FilterOp::kLess || op == FilterOp::kLessOrEqual || op == FilterOp::kGreater ||
         op == FilterOp::kGreaterOrEqual;
}

Query& Query::where(std::string_view field, FilterOp op, Value value) {
  filters.push_back({FieldPath::parse(field), op, std::move(value)});
  return *this;
}

Query& Query::orderBy(std::string_view field, Direction direction) {
  order_by.push_back({FieldPath::parse(field), direction});
  return *this;
}

Query& Query::limitTo(std::int64_t count) {
  limit = count;
  return *this;
}

Query& Query::startAfter(std::string id, std::vector<Value> values) {
  start_after = Cursor{std::move(id), std::move(values)};
  return *this;
}

// "__name__" skips the byte limit. Each segment adds its length plus one for a separator, so
// subtracting one gives the dotted length: "a.bc" gives 2 + 3 = 5, then 4.
bool isQueryableField(const FieldPath& field) {
  if (field.isDocumentId()) return true;
  std::size_t bytes = 0;
  for (const std::string& segment : field.segments()) {
    if (!isIdentifierSegment(segment)) return false;
    bytes += segment.size() + 1;
  }
  return bytes - 1 <= kMaxQueryFieldBytes;
}

void validateQuery(const Query& query) {
  if (query.filters.size() > kMaxFilters) invalid("a query has at most 32 filters");
  if (query.order_by.size() > kMaxOrderBy) invalid("a query has at most 8 orderBy entries");

  // Holds the first range filter's field; every later range filter must name the same one.
  const FieldPath* range_field = nullptr;
  bool has_array_contains = false;
  for (const Filter& filter : query.filters) {
    checkField(filter.field);
    std::string op(filterOpName(filter.op));
    if (filter.op == FilterOp::kIn) {
      if (!filter.value.isList() || filter.value.list().empty() ||
          filter.value.list().size() > kMaxInValues) {
        invalid("\"in\" needs a list of 1 to 30 values");
      }
      if (filter.field.isDocumentId()) {
        for (const Value& id : filter.value.list()) checkDocumentId(id, "\"in\"");
      }
    } else if (filter.op == FilterOp::kArrayContains) {
      if (filter.field.isDocumentId()) invalid("\"array-contains\" cannot apply to __name__");
      // exchange returns the previous flag, so only a second "array-contains" throws.
      if (std::exchange(has_array_contains, true)) {
        invalid("a query has at most one \"array-contains\"");
      }
    } else if (filter.field.isDocumentId()) {
      checkDocumentId(filter.value, "\"" + op + "\"");
    }
    if (isRangeOp(filter.op)) {
      if (range_field && *range_field != filter.field) {
        invalid("range filters must all be on one field, not on \"" + range_field->str() +
                "\" and \"" + filter.field.str() + "\"");
      }
      range_field = &filter.field;
    }
  }

  // The set catches a repeated field. __name__ may appear only last because effectiveOrder appends
  // it after the others.
  std::set<FieldPath> ordered;
  for (std::size_t i = 0; i < query.order_by.size(); ++i) {
    const FieldPath& field = query.order_by[i].field;
    checkField(field);
    if (!ordered.insert(field).second) invalid("orderBy names \"" + field.str() + "\" twice");
    if (field.isDocumentId() && i + 1 != query.order_by.size()) {
      invalid("orderBy may name __name__ only last");
    }
  }
  // This applies only when orderBy is given; without it, effectiveOrder itself puts the range
  // field first.
  if (range_field && !query.order_by.empty() && query.order_by.front().field != *range_field) {
    invalid("with a range filter on \"" + range_field->str() +
            "\", the first orderBy must be that field");
  }

  // An absent limit means no limit, while zero or a negative value is rejected.
  if (query.limit && *query.limit < 1) invalid("limit must be at least 1");

  // The cursor needs one value per effective-order entry except __name__. For example, orderBy
  // score desc gives [score, __name__], so one value is needed; with no orderBy and no range
  // filter, only the id is needed.
  if (query.start_after) {
    validateSegment(query.start_after->id);
    std::size_t fields = 0;
    for (const OrderBy& order : effectiveOrder(query)) fields += !order.field.isDocumentId();
    if (query.start_after->values.size() != fields) {
      invalid("startAfter needs the cursor id and " + std::to_string(fields) +
              " value(s), one per ordered field");
    }
  }
}

// __name__ is appended as a final tiebreaker so that no two documents compare equal, and it takes
// the last entry's direction. For example, orderBy(a, desc) gives [a desc, __name__ desc], a lone
// filter b > 3 gives [b asc, __name__ asc], and no order at all gives [__name__ asc].
std::vector<OrderBy> effectiveOrder(const Query& query) {
  std::vector<OrderBy> order = query.order_by;
  if (order.empty()) {
    for (const Filter& filter : query.filters) {
      if (isRangeOp(filter.op)) {
        order.push_back({filter.field, Direction::kAscending});
        // Only the first range filter is taken, since validateQuery requires all of them to share
        // one field.
        break;
      }
    }
  }
  if (order.empty() || !order.back().field.isDocumentId()) {
    Direction last = order.empty() ? Direction::kAscending : order.back().direction;
    order.push_back({FieldPath::documentId(), last});
  }
  return order;
}

}  // namespace quillmere::store
