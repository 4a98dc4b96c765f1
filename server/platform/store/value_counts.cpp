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

}  // namespace

std::string countKeyText(const Value& key) {
  // Texts, flags and integers (the common keys) directly, anything else as
  // its JSON text; the first letter keeps the kinds apart.
  switch (key.type()) {
    case Value::Type::kString:
      return "s" + key.string();
    case Value::Type::kBool:
      return key.boolean() ? "b1" : "b0";
    case Value::Type::kInt:
      return "i" + std::to_string(key.integer());
    default:
      return "j" + encodeJson(key);
  }
}

std::int64_t timeRangeOf(const CountedField& counted, const Timestamp& at) {
  // As (seconds, microseconds) pairs, which cannot overflow.
  auto toMicro = [](const Timestamp& t) { return Timestamp{t.seconds, t.nanoseconds / 1000}; };
  auto after = std::upper_bound(
      counted.bounds.begin(), counted.bounds.end(), toMicro(at),
      [&](const Timestamp& value, const Timestamp& bound) { return value < toMicro(bound); });
  return after - counted.bounds.begin();
}

CountedReads countedReads(const std::vector<CountedField>& fields) {
  CountedReads reads;
  for (const auto& counted : fields) {
    auto at = std::find(reads.distinct.begin(), reads.distinct.end(), counted.field);
    reads.column_of.push_back(static_cast<std::size_t>(at - reads.distinct.begin()));
    if (at == reads.distinct.end()) reads.distinct.push_back(counted.field);
  }
  return reads;
}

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
    if (counted.key != CountKey::kTimeRange) {
      if (!counted.bounds.empty()) invalid("only a time-range count takes bounds");
      continue;
    }
    if (counted.bounds.empty() || counted.bounds.size() > kMaxCountBounds) {
      invalid("a time-range count takes 1 to " + std::to_string(kMaxCountBounds) + " bounds");
    }
    for (std::size_t i = 0; i < counted.bounds.size(); ++i) {
      // Within the range whose microseconds fit 64 bits (about 285,000
      // years either side of 1970), the form the SQL stores bind them in.
      constexpr std::int64_t kMaxBoundSeconds = 9'000'000'000'000;
      auto seconds = counted.bounds[i].seconds;
      if (!counted.bounds[i].valid() || seconds > kMaxBoundSeconds || seconds < -kMaxBoundSeconds ||
          (i > 0 && counted.bounds[i - 1].micros() >= counted.bounds[i].micros())) {
        invalid(
            "the bounds of a time-range count must be valid, within 285,000 years of 1970 "
            "and strictly ascending");
      }
    }
  }
}

namespace {

// The group a value falls in when counted as `counted` (`found` nullptr when
// the field is missing): a key equal for the same group, and the group's
// entry with no count and no first_id yet.
struct CountGroup {
  std::string key;
  ValueCount entry;
};

CountGroup countGroup(const CountedField& counted, const Value* found) {
  CountGroup group;
  if (counted.key == CountKey::kListSize) {
    Value size(static_cast<std::int64_t>(found && found->isList() ? found->list().size() : 0));
    group.key = countKeyText(size);
    group.entry.value = std::move(size);
  } else if (counted.key == CountKey::kTimeRange && found &&
             found->type() == Value::Type::kTimestamp) {
    group.entry.range = timeRangeOf(counted, found->timestamp());
    group.key = "r" + std::to_string(*group.entry.range);
  } else if (found) {
    // A missing field's key is "" (every other key has a kind letter).
    group.key = countKeyText(*found);
    group.entry.value = *found;
  }
  return group;
}

}  // namespace

ValueCounter::ValueCounter(const std::vector<CountedField>& fields)
    : fields_(fields), index_(fields.size()), out_(fields.size()) {}

void ValueCounter::add(std::string_view id, std::size_t field, const Value* found) {
  auto [key, entry] = countGroup(fields_[field], found);
  auto& counts = out_[field];
  auto [at, inserted] = index_[field].try_emplace(std::move(key), counts.size());
  if (inserted) {
    entry.first_id = std::string(id);
    counts.push_back(std::move(entry));
  } else if (id < counts[at->second].first_id) {
    // A query ordered by another field meets the documents out of id order.
    counts[at->second].first_id = std::string(id);
  }
  ++counts[at->second].count;
}

ValueCounts ValueCounter::take() {
  for (auto& counts : out_) {
    std::sort(counts.begin(), counts.end(),
              [](const ValueCount& a, const ValueCount& b) { return a.first_id < b.first_id; });
  }
  return std::move(out_);
}

ValueCounts countValuesIn(const std::vector<Document>& documents,
                          const std::vector<CountedField>& fields) {
  ValueCounter counter(fields);
  for (const auto& document : documents) {
    for (std::size_t f = 0; f < fields.size(); ++f) {
      counter.add(document.id(), f, document.data.find(fields[f].field.segments()));
    }
  }
  return counter.take();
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
