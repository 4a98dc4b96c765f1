#include "value_counts.h"

#include <algorithm>
#include <unordered_map>

#include "field_selection.h"
#include "store.h"
#include "store_error.h"
#include "value_json.h"

namespace quillmere::store {
namespace {

[[noreturn]] void invalid(const std::string& message) {
  throw StoreError(ErrorCode::kInvalidArgument, message);
}

// A text equal for equal values and apart for different ones: texts, flags
// and integers (the common keys) directly, anything else as its JSON text;
// "" for a missing field. The first letter keeps the kinds apart.
std::string keyText(const std::optional<Value>& key) {
  if (!key) return {};
  switch (key->type()) {
    case Value::Type::kString:
      return "s" + key->string();
    case Value::Type::kBool:
      return key->boolean() ? "b1" : "b0";
    case Value::Type::kInt:
      return "i" + std::to_string(key->integer());
    default:
      return "j" + encodeJson(*key);
  }
}

}  // namespace

void validateCounts(const Query& query, const std::vector<CountedField>& fields) {
  validateQuery(query);
  if (!query.order_by.empty() || query.limit || query.start_after) {
    invalid("value counts take a query with filters only");
  }
  if (fields.empty() || fields.size() > kMaxCountedFields) {
    invalid("value counts take 1 to " + std::to_string(kMaxCountedFields) + " fields");
  }
  for (const auto& counted : fields) {
    if (counted.field.isDocumentId() || !isQueryableField(counted.field)) {
      invalid("cannot count values of field " + counted.field.str());
    }
  }
}

ValueCounts countValuesIn(const std::vector<Document>& documents,
                          const std::vector<CountedField>& fields) {
  ValueCounts out(fields.size());
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const auto& counted = fields[f];
    std::unordered_map<std::string, std::size_t> index;
    auto& counts = out[f];
    for (const auto& document : documents) {
      const Value* found = document.data.find(counted.field.segments());
      std::optional<Value> key;
      if (counted.key == CountKey::kListSize) {
        key = Value(static_cast<std::int64_t>(found && found->isList() ? found->list().size() : 0));
      } else if (found) {
        key = *found;
      }
      std::string text = keyText(key);
      auto [at, inserted] = index.try_emplace(std::move(text), counts.size());
      if (inserted) counts.push_back(ValueCount{std::move(key), 0, std::string(document.id())});
      ++counts[at->second].count;
    }
  }
  return out;
}

// Stores without their own grouping read the counted fields and count them
// here, which gives the same answers.
ValueCounts Store::countValues(const Query& query, const std::vector<CountedField>& fields) {
  validateCounts(query, fields);
  std::vector<FieldPath> distinct;
  for (const auto& counted : fields) {
    if (std::find(distinct.begin(), distinct.end(), counted.field) == distinct.end()) {
      distinct.push_back(counted.field);
    }
  }
  return countValuesIn(queryFields(query, FieldSelection(std::move(distinct))), fields);
}

}  // namespace quillmere::store
