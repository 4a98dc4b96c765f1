#include "kept_counts.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "field_selection.h"
#include "query.h"
#include "store_error.h"

namespace quillmere::store {
namespace {

// The number standing for a missing field in every dictionary.
constexpr std::uint32_t kMissing = 0;

// One kept field's distinct values, numbered from 1 in the order met, told
// apart as counts tell them apart (countKeyText).
struct Dictionary {
  std::vector<Value> values{Value()};
  std::unordered_map<std::string, std::uint32_t> numbers;

  std::uint32_t number(const Value* found) {
    if (found == nullptr) return kMissing;
    auto [at, inserted] =
        numbers.try_emplace(countKeyText(*found), static_cast<std::uint32_t>(values.size()));
    if (inserted) values.push_back(*found);
    return at->second;
  }
};

struct Column {
  FieldPath field;
  bool sizes_only = false;
};

std::uint32_t listSize(const Value* found) {
  if (found == nullptr || !found->isList()) return 0;
  return static_cast<std::uint32_t>(std::min<std::size_t>(found->list().size(), UINT32_MAX));
}

// What a change leaves of a document: each column's value (a list size for
// columns keeping only sizes); nullopt when the field is missing.
using KeptValues = std::vector<std::optional<Value>>;

KeptValues keptValues(const Value& data, const std::vector<Column>& columns) {
  KeptValues values;
  values.reserve(columns.size());
  for (const auto& column : columns) {
    const Value* found = data.find(column.field.segments());
    if (column.sizes_only) {
      values.emplace_back(Value(static_cast<std::int64_t>(listSize(found))));
    } else {
      values.push_back(found ? std::optional<Value>(*found) : std::nullopt);
    }
  }
  return values;
}

// A change not applied yet: the document's kept values after it, or none
// when it was deleted.
struct PendingChange {
  std::string id;
  std::optional<KeptValues> values;
};

// A document's kept fields: a number in the column's dictionary, or the
// list size for columns keeping only sizes.
using Row = std::vector<std::uint32_t>;

}  // namespace

struct KeptCounts::State {
  State(CollectionPath kept_collection, std::vector<Column> kept_columns, std::int64_t page)
      : collection(std::move(kept_collection)),
        columns(std::move(kept_columns)),
        selection([&] {
          std::vector<FieldPath> fields;
          for (const auto& column : columns) fields.push_back(column.field);
          return FieldSelection(std::move(fields));
        }()),
        read_page(page) {}

  const CollectionPath collection;
  const std::vector<Column> columns;
  const FieldSelection selection;
  const std::int64_t read_page;

  // Held by count(): everything below but the pending changes.
  std::mutex mutex;
  const Store* store = nullptr;
  ChangeSubscription subscription;
  std::vector<Dictionary> dictionaries;
  std::map<std::string, Row, std::less<>> rows;  // by id

  // The change sink's: what arrived since the last count.
  std::mutex pending_mutex;
  std::vector<PendingChange> pending;
  bool read_again = true;

  Row rowOf(const KeptValues& values) {
    Row row(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      const Value* value = values[i] ? &*values[i] : nullptr;
      row[i] = columns[i].sizes_only ? static_cast<std::uint32_t>(value->integer())
                                     : dictionaries[i].number(value);
    }
    return row;
  }

  // Called on committing threads; never throws, never waits for a count.
  void receive(const CommitResult& result) noexcept {
    std::lock_guard lock(pending_mutex);
    if (read_again) return;
    try {
      if (result.missed) throw std::runtime_error("missed commits");
      for (const auto& change : result.changes) {
        if (change.path.parent() != collection) continue;
        if (pending.size() >= kMaxPendingChanges) throw std::length_error("too many changes");
        pending.push_back(PendingChange{
            std::string(change.path.id()),
            change.after ? std::optional(keptValues(change.after->data, columns)) : std::nullopt});
      }
    } catch (...) {
      // Whatever cannot be followed is read again in full by the next count.
      read_again = true;
      std::vector<PendingChange>().swap(pending);
    }
  }

  // Reads the collection in full, a page at a time. Subscribes first: a
  // commit a page misses is then delivered, and applying a document's state
  // after a commit again is harmless, so the rows end current either way.
  void readAll(Store& from, const std::weak_ptr<State>& self) {
    subscription.reset();
    rows.clear();
    dictionaries.assign(columns.size(), Dictionary{});
    store = nullptr;
    {
      std::lock_guard lock(pending_mutex);
      pending.clear();
      read_again = false;
    }
    subscription = from.subscribe([self](const CommitResult& result) {
      if (auto state = self.lock()) state->receive(result);
    });
    try {
      std::optional<std::string> after;
      for (;;) {
        Query page = Query{collection}.limitTo(read_page);
        if (after) page.startAfter(*after, {});
        auto documents = from.queryFields(page, selection);
        for (const auto& document : documents) {
          rows.emplace_hint(rows.end(), std::string(document.id()),
                            rowOf(keptValues(document.data, columns)));
        }
        if (documents.size() < static_cast<std::size_t>(read_page)) break;
        after = std::string(documents.back().id());
      }
    } catch (...) {
      subscription.reset();
      rows.clear();
      throw;
    }
    store = &from;
  }

  void applyPending() {
    std::vector<PendingChange> changes;
    {
      std::lock_guard lock(pending_mutex);
      changes.swap(pending);
    }
    for (auto& change : changes) {
      if (change.values) {
        rows.insert_or_assign(std::move(change.id), rowOf(*change.values));
      } else {
        rows.erase(change.id);
      }
    }
  }

  // Values no document holds any more (a field rewritten again and again,
  // such as a last-activity time) are dropped once they outnumber the rows.
  void compactDictionaries() {
    std::size_t total = 0;
    for (const auto& dictionary : dictionaries) total += dictionary.values.size();
    if (total <= 2 * rows.size() * columns.size() + 1024) return;
    std::vector<Dictionary> fresh(columns.size());
    for (auto& [id, row] : rows) {
      for (std::size_t i = 0; i < row.size(); ++i) {
        if (columns[i].sizes_only) continue;
        row[i] = fresh[i].number(row[i] == kMissing ? nullptr : &dictionaries[i].values[row[i]]);
      }
    }
    dictionaries = std::move(fresh);
  }

  bool mustReadAll(const Store& asked) {
    std::lock_guard lock(pending_mutex);
    return read_again || store != &asked || !subscription.active();
  }

  // The column keeping `field` in a way `key` can count (nullopt for a
  // filter); nullopt when there is none.
  std::optional<std::size_t> columnFor(const FieldPath& field, std::optional<CountKey> key) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (columns[i].field != field) continue;
      if (columns[i].sizes_only && key != CountKey::kListSize) return std::nullopt;
      return i;
    }
    return std::nullopt;
  }
};

KeptCounts::KeptCounts(CollectionPath collection, const std::vector<CountedField>& fields,
                       std::int64_t read_page) {
  std::vector<Column> columns;
  for (const auto& field : fields) {
    columns.push_back(Column{field.field, field.key == CountKey::kListSize});
  }
  state_ = std::make_shared<State>(std::move(collection), std::move(columns),
                                   std::max<std::int64_t>(read_page, 1));
}

KeptCounts::~KeptCounts() {
  std::lock_guard lock(state_->mutex);
  state_->subscription.reset();
}

namespace {

// One counted field's groups while counting: the place in the answer of
// each group met so far, by dictionary number, or by list size or time range.
struct Groups {
  std::vector<std::int64_t> by_number;
  std::unordered_map<std::int64_t, std::int64_t> by_other;  // -1 until met
  std::vector<std::int64_t> range_of;  // time ranges: by dictionary number, -1 if not a time
};

}  // namespace

ValueCounts KeptCounts::count(Store& store, const Query& query,
                              const std::vector<CountedField>& fields) {
  validateCounts(query, fields);
  State& state = *state_;
  // Each counted field's and filter's column; anything else is the store's to count.
  std::vector<std::size_t> counted_columns;
  for (const auto& counted : fields) {
    auto column = state.columnFor(counted.field, counted.key);
    if (!column) return store.countValues(query, fields);
    counted_columns.push_back(*column);
  }
  std::vector<std::size_t> filter_columns;
  for (const auto& filter : query.filters) {
    auto column = state.columnFor(filter.field, std::nullopt);
    if (query.collection != state.collection || !column) return store.countValues(query, fields);
    filter_columns.push_back(*column);
  }

  std::lock_guard lock(state.mutex);
  if (state.mustReadAll(store)) state.readAll(store, state_);
  state.applyPending();
  state.compactDictionaries();

  // Which values of each filtered column pass every filter on it (a missing
  // field passes none).
  std::vector<std::pair<std::size_t, std::vector<bool>>> passes;
  for (std::size_t column : filter_columns) {
    if (std::any_of(passes.begin(), passes.end(),
                    [&](const auto& entry) { return entry.first == column; })) {
      continue;
    }
    Query on_column{state.collection};
    for (std::size_t i = 0; i < query.filters.size(); ++i) {
      if (filter_columns[i] == column) on_column.filters.push_back(query.filters[i]);
    }
    const auto& values = state.dictionaries[column].values;
    std::vector<bool> pass(values.size(), false);
    for (std::size_t n = 1; n < values.size(); ++n) {
      Document probe{state.collection.document("probe")};
      placeField(probe.data.map(), state.columns[column].field, values[n]);
      pass[n] = matches(on_column, probe);
    }
    passes.emplace_back(column, std::move(pass));
  }

  std::vector<Groups> groups(fields.size());
  for (std::size_t f = 0; f < fields.size(); ++f) {
    if (state.columns[counted_columns[f]].sizes_only) continue;
    const auto& values = state.dictionaries[counted_columns[f]].values;
    groups[f].by_number.assign(values.size(), -1);
    if (fields[f].key == CountKey::kTimeRange) {
      groups[f].range_of.assign(values.size(), -1);
      for (std::size_t n = 1; n < values.size(); ++n) {
        if (values[n].type() == Value::Type::kTimestamp) {
          groups[f].range_of[n] = timeRangeOf(fields[f], values[n].timestamp());
        }
      }
    }
  }

  // The rows in id order: each group's first document is its smallest id.
  ValueCounts out(fields.size());
  for (const auto& [id, kept_row] : state.rows) {
    const auto& row = kept_row;  // a plain name: lambdas may not capture a structured binding
    bool kept = std::all_of(passes.begin(), passes.end(),
                            [&](const auto& entry) { return entry.second[row[entry.first]]; });
    if (!kept) continue;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const auto column = counted_columns[f];
      const std::uint32_t cell = row[column];
      auto& field_groups = groups[f];
      // List sizes and time ranges are groups of their own; any other value
      // is grouped by its dictionary number.
      std::optional<std::int64_t> size;
      std::optional<std::int64_t> range;
      std::int64_t* slot = nullptr;
      if (fields[f].key == CountKey::kListSize) {
        size = state.columns[column].sizes_only
                   ? cell
                   : listSize(cell == kMissing ? nullptr : &state.dictionaries[column].values[cell]);
        slot = &field_groups.by_other.try_emplace(*size, -1).first->second;
      } else if (!field_groups.range_of.empty() && field_groups.range_of[cell] >= 0) {
        range = field_groups.range_of[cell];
        slot = &field_groups.by_other.try_emplace(*range, -1).first->second;
      } else {
        slot = &field_groups.by_number[cell];
      }
      if (*slot >= 0) {
        ++out[f][static_cast<std::size_t>(*slot)].count;
        continue;
      }
      *slot = static_cast<std::int64_t>(out[f].size());
      ValueCount entry;
      if (size) {
        entry.value = Value(*size);
      } else if (range) {
        entry.range = *range;
      } else if (cell != kMissing) {
        entry.value = state.dictionaries[column].values[cell];
      }
      entry.count = 1;
      entry.first_id = id;
      out[f].push_back(std::move(entry));
    }
  }
  return out;
}

}  // namespace quillmere::store
