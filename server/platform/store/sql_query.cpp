#include "sql_query.h"

#include <algorithm>
#include <utility>

#include "sort_key.h"
#include "store_error.h"

namespace quillmere::store::sql {
namespace {

class Builder {
 public:
  explicit Builder(const Dialect& dialect) : dialect(dialect) {}

  // Adds a parameter and returns its placeholder.
  std::string bind(Param value) {
    params.push_back(std::move(value));
    return dialect.placeholder_prefix + std::to_string(params.size());
  }
  std::string bindKey(const Value& value) { return bind(Bytes{sortKey(value)}); }

  // The SQL term a field is compared through: the id column or its key.
  std::string term(const FieldPath& field) const {
    return field.isDocumentId() ? "d.id" : fieldKeyExpression(dialect, field, "d");
  }

  const Dialect& dialect;
  std::vector<Param> params;
};

const char* comparison(FilterOp op) {
  switch (op) {
    case FilterOp::kLess:
      return " < ";
    case FilterOp::kLessOrEqual:
      return " <= ";
    case FilterOp::kGreater:
      return " > ";
    case FilterOp::kGreaterOrEqual:
      return " >= ";
    default:
      return " = ";
  }
}

// A value as the term compares it: an id as text, anything else as its key.
std::string operand(Builder& builder, const FieldPath& field, const Value& value) {
  return field.isDocumentId() ? builder.bind(value.string()) : builder.bindKey(value);
}

std::string filterCondition(Builder& builder, const Filter& filter) {
  std::string column = builder.term(filter.field);
  switch (filter.op) {
    case FilterOp::kEqual:
      return column + " = " + operand(builder, filter.field, filter.value);
    case FilterOp::kIn: {
      std::string sql = column + " IN (";
      for (std::size_t i = 0; i < filter.value.list().size(); ++i) {
        if (i) sql += ", ";
        sql += operand(builder, filter.field, filter.value.list()[i]);
      }
      return sql + ")";
    }
    case FilterOp::kArrayContains:
      return {};  // compiled by compileSelect as a join or an EXISTS check
    default:
      // Only an id range reaches here (rangeCondition compiles the others).
      return column + comparison(filter.op) + operand(builder, filter.field, filter.value);
  }
}

bool isRange(FilterOp op) {
  return op == FilterOp::kLess || op == FilterOp::kLessOrEqual || op == FilterOp::kGreater ||
         op == FilterOp::kGreaterOrEqual;
}

// One side of a range: its key and whether the bound itself is excluded.
struct Bound {
  std::string key;
  bool strict = false;
};

// The range filters on one field (validation allows no other) as exactly one
// lower and one upper key bound. Each side keeps only its tightest value
// bound, and a side without one is closed by the type's own bound, so the
// keys stay inside the values' type (a number range never returns text). The
// index range is then the tight one: given a value bound and a type bound on
// the same side, SQLite may pick the looser one and walk every entry to the
// end of the type. Filters whose values differ in type can match nothing;
// they keep every bound, which says exactly that.
std::string rangeCondition(Builder& builder, const std::vector<const Filter*>& ranges) {
  const FieldPath& field = ranges.front()->field;
  std::string column = builder.term(field);
  const Value& first = ranges.front()->value;
  bool one_type = std::all_of(ranges.begin(), ranges.end(), [&](const Filter* filter) {
    return filter->value.typeRank() == first.typeRank();
  });
  if (!one_type) {
    std::string sql;
    for (const Filter* filter : ranges) {
      bool upward = filter->op == FilterOp::kGreater || filter->op == FilterOp::kGreaterOrEqual;
      if (!sql.empty()) sql += " AND ";
      sql += column + comparison(filter->op) + builder.bindKey(filter->value) + " AND " + column +
             (upward ? " < " + builder.bind(Bytes{typeUpperBound(filter->value)})
                     : " >= " + builder.bind(Bytes{typeLowerBound(filter->value)}));
    }
    return sql;
  }
  Bound lower{typeLowerBound(first), false};
  Bound upper{typeUpperBound(first), true};
  bool lower_is_type = true;
  bool upper_is_type = true;
  for (const Filter* filter : ranges) {
    Bound bound{sortKey(filter->value),
                filter->op == FilterOp::kGreater || filter->op == FilterOp::kLess};
    if (filter->op == FilterOp::kGreater || filter->op == FilterOp::kGreaterOrEqual) {
      if (lower_is_type || bound.key > lower.key || (bound.key == lower.key && bound.strict)) {
        lower = std::move(bound);
        lower_is_type = false;
      }
    } else if (upper_is_type || bound.key < upper.key || (bound.key == upper.key && bound.strict)) {
      upper = std::move(bound);
      upper_is_type = false;
    }
  }
  return column + (lower.strict ? " > " : " >= ") + builder.bind(Bytes{std::move(lower.key)}) +
         " AND " + column + (upper.strict ? " < " : " <= ") +
         builder.bind(Bytes{std::move(upper.key)});
}

// Documents strictly after the cursor in the effective order:
// t1 >= c1 AND ((t1 > c1) OR (t1 = c1 AND t2 > c2) OR ...), with <= and <
// for descending terms.
std::string cursorCondition(Builder& builder, const std::vector<OrderBy>& order,
                            const Cursor& cursor) {
  std::vector<std::pair<std::string, std::string>> terms;  // (term, placeholder)
  std::size_t next_value = 0;
  for (const OrderBy& entry : order) {
    std::string placeholder = entry.field.isDocumentId()
                                  ? builder.bind(cursor.id)
                                  : builder.bindKey(cursor.values[next_value++]);
    terms.emplace_back(builder.term(entry.field), placeholder);
  }
  // The first term's bound, implied by the disjunction, gives the index
  // scan its start (PostgreSQL cannot take one from the OR).
  std::string sql = "(" + terms[0].first +
                    (order[0].direction == Direction::kAscending ? " >= " : " <= ") +
                    terms[0].second + " AND (";
  for (std::size_t i = 0; i < terms.size(); ++i) {
    if (i) sql += " OR ";
    sql += "(";
    for (std::size_t j = 0; j < i; ++j) sql += terms[j].first + " = " + terms[j].second + " AND ";
    sql += terms[i].first + (order[i].direction == Direction::kAscending ? " > " : " < ") +
           terms[i].second + ")";
  }
  return sql + "))";
}

std::optional<IndexShape> indexShape(const Query& query, const std::vector<OrderBy>& order) {
  IndexShape shape;
  std::vector<std::string>& equality = shape.equality;
  for (const Filter& filter : query.filters) {
    if ((filter.op == FilterOp::kEqual || filter.op == FilterOp::kIn) &&
        !filter.field.isDocumentId()) {
      equality.push_back(filter.field.str());
    }
  }
  std::sort(equality.begin(), equality.end());
  equality.erase(std::unique(equality.begin(), equality.end()), equality.end());

  // (field, descending) after the equality columns; both SQLite and
  // PostgreSQL scan a B-tree index backwards as readily as forwards, so the
  // first ordered column is made ascending and the others keep their
  // direction relative to it.
  bool flip = !order.empty() && order.front().direction == Direction::kDescending;
  for (const OrderBy& entry : order) {
    if (!entry.field.isDocumentId() &&
        std::binary_search(equality.begin(), equality.end(), entry.field.str())) {
      continue;  // fixed by an equality: its order is trivially satisfied
    }
    shape.ordered.emplace_back(entry.field, (entry.direction == Direction::kDescending) != flip);
  }
  if (equality.empty() && shape.ordered.size() <= 1) return std::nullopt;  // (parent, id) serves
  return shape;
}

}  // namespace

void checkLiteralField(const FieldPath& field) {
  if (field.isDocumentId() || !isQueryableField(field)) {
    throw StoreError(ErrorCode::kInternal, "field \"" + field.str() + "\" reached SQL unchecked");
  }
}

std::string fieldKeyExpression(const Dialect& dialect, const FieldPath& field,
                               std::string_view table) {
  checkLiteralField(field);
  std::string data = table.empty() ? "data" : std::string(table) + ".data";
  return "qm_key(" + data + std::string(dialect.key_argument_separator) + "'" + field.str() + "')";
}

std::vector<std::string> indexedFields(const IndexShape& shape) {
  std::vector<std::string> fields = shape.equality;
  for (const auto& [field, descending] : shape.ordered) {
    if (!field.isDocumentId()) fields.push_back(field.str());
  }
  return fields;
}

std::string indexColumns(const Dialect& dialect, const IndexShape& shape) {
  std::string columns = "parent";
  for (const std::string& field : shape.equality) {
    columns += ", " + fieldKeyExpression(dialect, FieldPath::parse(field), "");
  }
  for (const auto& [field, descending] : shape.ordered) {
    columns += ", " +
               (field.isDocumentId() ? std::string("id") : fieldKeyExpression(dialect, field, "")) +
               (descending ? " DESC" : "");
  }
  return columns;
}

namespace {

// The query's "array-contains" filter (there is at most one), or null.
const Filter* arrayFilter(const Query& query) {
  auto found = std::find_if(query.filters.begin(), query.filters.end(), [](const Filter& filter) {
    return filter.op == FilterOp::kArrayContains;
  });
  return found == query.filters.end() ? nullptr : &*found;
}

}  // namespace

std::optional<SqlQuery> arrayEntryCount(const Query& query, const Dialect& dialect) {
  const Filter* filter = arrayFilter(query);
  if (filter == nullptr || !query.limit || query.order_by.empty()) return std::nullopt;
  Builder builder(dialect);
  std::string sql = "SELECT count(*) FROM (SELECT 1 FROM array_entries WHERE parent = " +
                    builder.bind(query.collection.str()) +
                    " AND field = " + builder.bind(filter->field.str()) +
                    " AND key = " + builder.bindKey(filter->value) + " LIMIT " +
                    std::to_string(kRareArrayValueEntries) + ") AS entries";
  return SqlQuery{std::move(sql), std::move(builder.params), std::nullopt};
}

SqlQuery compileSelect(const Query& query, const Dialect& dialect, ArrayFilterForm form,
                       const FieldSelection* selection) {
  Builder builder(dialect);
  std::vector<OrderBy> order = effectiveOrder(query);

  std::string sql = "SELECT d.id, ";
  if (selection == nullptr) {
    sql += "d.data, d.created, d.updated";
  } else {
    if (dialect.field_json == nullptr) {
      throw StoreError(ErrorCode::kInternal, "this store does not extract fields in SQL");
    }
    sql += "d.created, d.updated";
    for (const FieldPath& field : selection->fields()) {
      checkLiteralField(field);
      sql += ", " + dialect.field_json(field, "d");
    }
  }
  sql += " FROM documents AS d";
  const Filter* array = arrayFilter(query);
  if (array != nullptr && form == ArrayFilterForm::kJoin) {
    sql += " JOIN array_entries AS a ON a.parent = d.parent AND a.id = d.id AND a.field = " +
           builder.bind(array->field.str()) + " AND a.key = " + builder.bindKey(array->value);
  }
  sql += " WHERE d.parent = " + builder.bind(query.collection.str());
  if (array != nullptr && form == ArrayFilterForm::kExists) {
    sql +=
        " AND EXISTS (SELECT 1 FROM array_entries AS a WHERE a.parent = d.parent AND a.field = " +
        builder.bind(array->field.str()) + " AND a.key = " + builder.bindKey(array->value) +
        " AND a.id = d.id" + std::string(dialect.exists_per_document) + ")";
  }
  std::vector<const Filter*> ranges;
  for (const Filter& filter : query.filters) {
    if (filter.op == FilterOp::kArrayContains) continue;
    if (isRange(filter.op) && !filter.field.isDocumentId()) {
      ranges.push_back(&filter);
      continue;
    }
    sql += " AND " + filterCondition(builder, filter);
  }
  if (!ranges.empty()) sql += " AND " + rangeCondition(builder, ranges);
  for (const OrderBy& entry : order) {
    if (!entry.field.isDocumentId()) sql += " AND " + builder.term(entry.field) + " IS NOT NULL";
  }
  if (query.start_after) sql += " AND " + cursorCondition(builder, order, *query.start_after);
  // An "in" filter's index gives its matches grouped by value, so they are
  // sorted either way; without a limit, all of them are read. Reading the
  // whole collection in the primary key's (id) order instead only avoids
  // that sort, yet SQLite, which cannot know how few documents match, may
  // take it: the ORDER BY is kept from matching any index.
  bool sorted_anyway =
      !query.limit &&
      std::any_of(query.filters.begin(), query.filters.end(), [](const Filter& filter) {
        return filter.op == FilterOp::kIn && !filter.field.isDocumentId();
      });
  std::string order_prefix = sorted_anyway ? std::string(dialect.order_without_index) : "";
  sql += " ORDER BY ";
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i) sql += ", ";
    sql += order_prefix + builder.term(order[i].field) +
           (order[i].direction == Direction::kAscending ? " ASC" : " DESC");
  }
  if (query.limit) sql += " LIMIT " + builder.bind(*query.limit);

  return {std::move(sql), std::move(builder.params), indexShape(query, order)};
}

}  // namespace quillmere::store::sql
