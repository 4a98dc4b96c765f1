// The wire form of queries (parseQueryJson, encodeQueryJson in query.h).
#include "query.h"
#include "store_error.h"
#include "value_json.h"

namespace quillmere::store {
namespace {

// Messages get a "query: " prefix, which sets wire-format errors apart from those of
// validateQuery.
[[noreturn]] void invalid(const std::string& message) {
  throw StoreError(ErrorCode::kInvalidArgument, "query: " + message);
}

// The returned reference points into the decoded value, so the caller must keep the root alive
// while using it.
const Value::List& expectList(const Value& value, std::string_view what) {
  if (!value.isList()) invalid(std::string(what) + " must be a list");
  return value.list();
}

const std::string& expectString(const Value& value, std::string_view what) {
  if (!value.isString()) invalid(std::string(what) + " must be text");
  return value.string();
}

// Wire operator names are looked up through filterOpName, so the parser accepts exactly the
// strings encodeQueryJson writes.
FilterOp parseOp(const std::string& name) {
  for (FilterOp op : {FilterOp::kEqual, FilterOp::kLess, FilterOp::kLessOrEqual, FilterOp::kGreater,
                      FilterOp::kGreaterOrEqual, FilterOp::kIn, FilterOp::kArrayContains}) {
    if (filterOpName(op) == name) return op;
  }
  invalid("unknown operator \"" + name + "\"");
}

}  // namespace

Query parseQueryJson(std::string_view json) { return parseQueryValue(decodeJson(json)); }

Query parseQueryValue(const Value& root) {
  if (!root.isMap()) invalid("must be an object");
  // The collection is read first because Query is built around it, and the loop below then skips
  // the key.
  const Value* collection = root.find("collection");
  if (!collection) invalid("\"collection\" is missing");
  Query query{CollectionPath::parse(expectString(*collection, "\"collection\""))};

  // Any other key is rejected, so a misspelled field cannot be silently ignored.
  for (const auto& [key, value] : root.map()) {
    if (key == "collection") continue;
    if (key == "where") {
      for (const Value& item : expectList(value, "\"where\"")) {
        const auto& parts = expectList(item, "a filter");
        // Each filter must be exactly [field, operator, value], and the value is copied without
        // type checks, which validateQuery does later.
        if (parts.size() != 3) invalid("a filter is [field, operator, value]");
        query.filters.push_back({FieldPath::parse(expectString(parts[0], "a filter's field")),
                                 parseOp(expectString(parts[1], "a filter's operator")), parts[2]});
      }
    } else if (key == "orderBy") {
      for (const Value& item : expectList(value, "\"orderBy\"")) {
        const auto& parts = expectList(item, "an orderBy entry");
        // The direction is optional and defaults to ascending.
        if (parts.empty() || parts.size() > 2) invalid("an orderBy entry is [field, direction]");
        Direction direction = Direction::kAscending;
        if (parts.size() == 2) {
          const std::string& name = expectString(parts[1], "an orderBy direction");
          if (name == "desc") {
            direction = Direction::kDescending;
          } else if (name != "asc") {
            invalid("an orderBy direction is \"asc\" or \"desc\"");
          }
        }
        query.order_by.push_back(
            {FieldPath::parse(expectString(parts[0], "an orderBy field")), direction});
      }
    } else if (key == "limit") {
      // Only an integer-typed value is accepted, so 25.0 is rejected; the at-least-1 rule is left
      // to validateQuery.
      if (value.type() != Value::Type::kInt) invalid("\"limit\" must be an integer");
      query.limit = value.integer();
    } else if (key == "startAfter") {
      const auto& parts = expectList(value, "\"startAfter\"");
      // The first element is the id and the rest are cursor values, whose count is checked against
      // the effective order only later.
      if (parts.empty()) invalid("\"startAfter\" is [id, values...]");
      Cursor cursor{expectString(parts[0], "the cursor id"), {}};
      cursor.values.assign(parts.begin() + 1, parts.end());
      query.start_after = std::move(cursor);
    } else {
      invalid("unknown key \"" + key + "\"");
    }
  }
  // Validation waits until every key is read, because rules span keys: the cursor length depends
  // on both orderBy and the range filter.
  validateQuery(query);
  return query;
}

// Only present parts are written, in a fixed key order, so parseQueryValue reads the output back
// unchanged; an empty filter or orderBy list is omitted, just like an absent one.
std::string encodeQueryJson(const Query& query) {
  std::string out = "{\"collection\":";
  appendJsonString(out, query.collection.str());
  if (!query.filters.empty()) {
    out.append(",\"where\":[");
    for (std::size_t i = 0; i < query.filters.size(); ++i) {
      const Filter& filter = query.filters[i];
      if (i) out.push_back(',');
      out.push_back('[');
      appendJsonString(out, filter.field.str());
      out.push_back(',');
      appendJsonString(out, filterOpName(filter.op));
      out.push_back(',');
      appendJson(out, filter.value);
      out.push_back(']');
    }
    out.push_back(']');
  }
  if (!query.order_by.empty()) {
    out.append(",\"orderBy\":[");
    for (std::size_t i = 0; i < query.order_by.size(); ++i) {
      if (i) out.push_back(',');
      out.push_back('[');
      appendJsonString(out, query.order_by[i].field.str());
      // The direction is always written out, even though the parser would default a missing one to
      // ascending.
      out.append(query.order_by[i].direction == Direction::kAscending ? ",\"asc\"]" : ",\"desc\"]");
    }
    out.push_back(']');
  }
  if (query.limit) out.append(",\"limit\":" + std::to_string(*query.limit));
  if (query.start_after) {
    out.append(",\"startAfter\":[");
    // The id goes first and the values follow, the same layout parseQueryValue splits apart.
    appendJsonString(out, query.start_after->id);
    for (const Value& value : query.start_after->values) {
      out.push_back(',');
      appendJson(out, value);
    }
    out.push_back(']');
  }
  out.push_back('}');
  return out;
}

}  // namespace quillmere::store
