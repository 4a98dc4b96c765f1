// Value counts: for each of a few fields, how many of the documents a query
// matches hold each distinct value (or list size) of it — a count grouped by
// one field at a time. Summaries over a whole collection read these few rows
// instead of every document (Store::countValues).
//
// Rules (each breach is StoreError(invalid-argument)): the query has filters
// only (no order, limit or cursor); 1 to kMaxCountedFields fields, each a
// queryable dotted path (query.h; not "__name__"); a time-range count takes 1
// to kMaxCountBounds strictly ascending bounds, the other keys none. The SQL
// stores embed the paths in SQL as literals, which these rules keep safe, as
// for query fields; values and bounds travel as bound parameters.
//
// Thread-safety: a value type and pure functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "document.h"
#include "document_path.h"
#include "query.h"
#include "value.h"

namespace quillmere::store {

inline constexpr std::size_t kMaxCountedFields = 16;
inline constexpr std::size_t kMaxCountBounds = 64;

enum class CountKey {
  kValue,     // each distinct value
  kListSize,  // the size of a list (0 when the field is missing or not a list)
  // Timestamps by the range of `bounds` they fall in (how many bounds are at
  // or before them), so that counts over time windows read a few groups
  // instead of one per instant; any other value as kValue.
  kTimeRange,
};

struct CountedField {
  FieldPath field;
  CountKey key = CountKey::kValue;
  std::vector<Timestamp> bounds;  // kTimeRange only, ascending
};

struct ValueCount {
  // The value (or size); nullopt for documents lacking the field, and for
  // the timestamps of a time-range count.
  std::optional<Value> value;
  std::int64_t count = 0;
  // The smallest id among those documents: the order they were first met in
  // a read of the collection in id order, whatever order the query reads.
  std::string first_id;
  // Time-range counts of timestamps: how many of the bounds are at or before
  // them (0 before the first bound, bounds.size() from the last on).
  std::optional<std::int64_t> range;

  bool operator==(const ValueCount&) const = default;
};

// One list per counted field, in the order given; each ordered by first_id.
using ValueCounts = std::vector<std::vector<ValueCount>>;

// Throws StoreError(invalid-argument) unless `query` and `fields` follow the rules above.
void validateCounts(const Query& query, const std::vector<CountedField>& fields);

// The distinct fields to read for `fields` (a field counted twice is read
// once), and for each counted field the index of its read field.
struct CountedReads {
  std::vector<FieldPath> distinct;
  std::vector<std::size_t> column_of;
};
CountedReads countedReads(const std::vector<CountedField>& fields);

// The counts over `documents` (each document once), each field's groups in
// the order first met and `first_id` the id of that first document: as a
// store answers when `documents` are in id order, as its reads give them.
ValueCounts countValuesIn(const std::vector<Document>& documents,
                          const std::vector<CountedField>& fields);

// A text equal for equal values and apart for different ones: values with
// the same text are counted together.
std::string countKeyText(const Value& value);

// A timestamp's range among a time-range count's bounds: how many of them are
// at or before it, compared in microseconds (the store's precision).
std::int64_t timeRangeOf(const CountedField& counted, const Timestamp& at);

// Counts documents met one at a time (countValuesIn, and stores that count
// while reading rows without keeping them).
class ValueCounter {
 public:
  explicit ValueCounter(const std::vector<CountedField>& fields);

  // Counts the value `found` (nullptr when missing) of field number `field`
  // of the document `id`.
  void add(std::string_view id, std::size_t field, const Value* found);

  // The counts, each field's groups ordered by first_id.
  ValueCounts take();

 private:
  const std::vector<CountedField>& fields_;
  std::vector<std::unordered_map<std::string, std::size_t>> index_;
  ValueCounts out_;
};

}  // namespace quillmere::store
