/*
 * Builds the analytics ideas table one page at a time. rowPeople indexes non-anonymous users by
 * id, and cellsOf reduces each idea to the cells used for filtering and sorting, filling defaults
 * for missing fields. ideaRowsPage filters by stage, status and an ASCII case-insensitive search,
 * gives each kept idea a Keyed sort key, and sorts (partially when the page is shallow). Only then
 * does it build full rows with rowOf for the page's slice. RowPerson, Cells and Keyed hold
 * pointers and views into the user and idea documents, so those vectors must outlive everything
 * built from them.
 */
#include "admin/analytics_idea_rows.h"

#include <algorithm>
#include <optional>

#include "admin/analytics_summary.h"
#include "admin/stored_fields.h"
#include "core/ops_support/iso_time.h"
#include "platform/ascii_text.h"

namespace quillmere::admin {
namespace {

using store::Value;

const std::string kEmpty;

// Points into the record's own string, or is null when the field is absent or not text, so callers
// can tell a missing field from an empty one.
const std::string* text(const Value& record, std::string_view field) {
  const auto* value = record.find(field);
  return value && value->isString() ? &value->string() : nullptr;
}

// The row's cells that filters and sort keys use, as views of the documents
// (or of literals); the domain text is joined only when asked for.
struct Cells {
  const store::Document* idea = nullptr;
  std::string_view title, creator_name, creator_email, stage, status;
  // Set only when the list holds at least one string entry; null makes domain() give
  // "Uncategorized".
  const Value* domains = nullptr;  // the list, when it holds a text
  std::int64_t team = 0;
  bool owned = false;

  // Joins only the string entries, with ", " between them. For example, ["AI", 3, "Health"] gives
  // "AI, Health".
  std::string domain() const {
    if (!domains) return "Uncategorized";
    std::string out;
    for (const auto& entry : domains->list()) {
      if (!entry.isString()) continue;
      if (!out.empty()) out += ", ";
      out += entry.string();
    }
    return out;
  }
};

// Applies the defaults the row shows and the filters match against: an empty or missing title
// becomes "Untitled", and an owner who is missing, anonymous or unnamed becomes "Unknown" with an
// empty e-mail. A missing stage becomes "Unknown", and a missing status becomes "active".
Cells cellsOf(const store::Document& idea,
              const std::unordered_map<std::string_view, RowPerson>& people) {
  const auto& data = idea.data;
  Cells cells;
  cells.idea = &idea;
  const auto* title = text(data, "title");
  cells.title = title && !title->empty() ? std::string_view(*title) : "Untitled";
  const auto* owner = text(data, "icUserId");
  // Any non-empty icUserId counts as owned, even when that user is anonymous or absent from
  // `people`, so teamSize still adds the owner.
  cells.owned = owner && !owner->empty();
  const RowPerson* person = nullptr;
  if (cells.owned) {
    if (auto found = people.find(*owner); found != people.end()) person = &found->second;
  }
  cells.creator_name = person && person->name && !person->name->empty()
                           ? std::string_view(*person->name)
                           : "Unknown";
  cells.creator_email = person && person->email ? std::string_view(*person->email) : "";
  const auto* stage = text(data, "progressStage");
  cells.stage = stage ? std::string_view(*stage) : "Unknown";
  const auto* status = text(data, "status");
  cells.status = status ? std::string_view(*status) : "active";
  if (const auto* detected = data.find("detectedDomains"); detected && detected->isList()) {
    for (const auto& entry : detected->list()) {
      if (entry.isString()) {
        cells.domains = detected;
        break;
      }
    }
  }
  cells.team = static_cast<std::int64_t>(listSize(data, "executorIds"));
  return cells;
}

double progressOf(const Value& data) {
  const auto* progress = data.find("progressPercentage");
  return progress && progress->isNumber() ? progress->number() : 0.0;
}

// Pushes the cells in the exact order of kIdeaRowColumns, so that array and this sequence must
// change together. For example, an owned idea with two executors gives joinsCount 2 and teamSize
// 3.
Value rowOf(const Cells& cells, std::int64_t now_ms) {
  const auto& data = cells.idea->data;
  const auto* progress = data.find("progressPercentage");
  const auto* joinability = text(data, "joinability");
  auto created = storedTimeMs(data.find("createdAt"));
  Value::List row;
  row.reserve(kIdeaRowColumns.size());
  row.emplace_back(std::string(cells.idea->id()));
  row.emplace_back(std::string(cells.title));
  row.emplace_back(std::string(cells.creator_name));
  row.emplace_back(std::string(cells.creator_email));
  row.emplace_back(std::string(cells.stage));
  row.emplace_back(cells.domain());
  row.emplace_back(cells.team);
  row.emplace_back(cells.team + (cells.owned ? 1 : 0));
  row.emplace_back(progress && progress->isNumber() ? Value(progress->number()) : Value(0));
  row.emplace_back(std::string(cells.status));
  // A missing or unreadable createdAt is shown as `now_ms`, the same value the createdAt sort key
  // falls back to.
  row.emplace_back(
      core::ops_support::isoText(store::Timestamp::fromMicros(created.value_or(now_ms) * 1000)));
  row.emplace_back(flag(data, "isConfidential"));
  row.emplace_back(flag(data, "contributorInvolvement"));
  row.emplace_back(joinability ? *joinability : "open");
  return row;
}

// Only the haystack is lowered here; the caller must pass a needle that is already lowered.
bool holds(std::string_view haystack, std::string_view lowered_needle) {
  return platform::asciiLower(haystack).find(lowered_needle) != std::string::npos;
}

// One idea's place in the order: a text key (lowered, then as stored) or a
// number, and the id last.
struct Keyed {
  // Text columns fill both texts and leave `number` at 0, and numeric columns leave both texts
  // empty. The comparator can therefore compare every field without knowing the column.
  const Cells* cells = nullptr;
  std::string lowered_text;
  std::string text;
  double number = 0;
};

// creatorEmail is not listed here, and any column not handled below, including createdAt, sorts by
// creation time.
bool isTextColumn(std::string_view column) {
  return column == "title" || column == "creatorName" || column == "stage" || column == "domain" ||
         column == "status";
}

}  // namespace

// Keys are views of `users`' ids. For a repeated id, emplace keeps the first document.
std::unordered_map<std::string_view, RowPerson> rowPeople(
    const std::vector<store::Document>& users) {
  std::unordered_map<std::string_view, RowPerson> people;
  people.reserve(users.size());
  for (const auto& user : users) {
    if (flag(user.data, "isAnonymous")) continue;
    people.emplace(user.id(), RowPerson{text(user.data, "displayName"), text(user.data, "email")});
  }
  return people;
}

Value ideaRow(const store::Document& idea,
              const std::unordered_map<std::string_view, RowPerson>& people, std::int64_t now_ms) {
  return rowOf(cellsOf(idea, people), now_ms);
}

Value ideaRowsPage(const std::vector<store::Document>& users,
                   const std::vector<store::Document>& ideas, const IdeaRowsRequest& request,
                   std::int64_t now_ms) {
  auto people = rowPeople(users);
  auto needle = platform::asciiLower(request.search);
  std::vector<Cells> kept;
  kept.reserve(ideas.size());
  for (const auto& idea : ideas) {
    auto cells = cellsOf(idea, people);
    // Filters compare bytes against the defaulted cells, so a stage filter of "Unknown" keeps
    // ideas with no stage.
    if (request.stage != "all" && cells.stage != request.stage) continue;
    if (request.status != "all" && cells.status != request.status) continue;
    // The domain text is joined only when the title, name and e-mail all fail to match, because
    // the checks short-circuit.
    if (!needle.empty() && !holds(cells.title, needle) && !holds(cells.creator_name, needle) &&
        !holds(cells.creator_email, needle) && !holds(cells.domain(), needle)) {
      continue;
    }
    kept.push_back(cells);
  }

  const auto& column = request.sort_by;
  std::vector<Keyed> order;
  order.reserve(kept.size());
  for (const auto& cells : kept) {
    // Stores a pointer into `kept`, which is not resized after this loop, so the pointer stays
    // valid through the sort.
    Keyed keyed{&cells, {}, {}, 0};
    if (isTextColumn(column)) {
      keyed.text = column == "title"         ? std::string(cells.title)
                   : column == "creatorName" ? std::string(cells.creator_name)
                   : column == "stage"       ? std::string(cells.stage)
                   : column == "status"      ? std::string(cells.status)
                                             : cells.domain();
      keyed.lowered_text = platform::asciiLower(keyed.text);
    } else if (column == "joinsCount") {
      keyed.number = static_cast<double>(cells.team);
    } else if (column == "teamSize") {
      keyed.number = static_cast<double>(cells.team + (cells.owned ? 1 : 0));
    } else if (column == "progressPercentage") {
      keyed.number = progressOf(cells.idea->data);
    } else {
      keyed.number =
          static_cast<double>(storedTimeMs(cells.idea->data.find("createdAt")).value_or(now_ms));
    }
    order.push_back(std::move(keyed));
  }
  bool descending = request.descending;
  // Only the key comparison is flipped for descending order; the id tie-break stays ascending,
  // giving a strict order when ids are unique. For example, sorting by progress descending puts 80
  // before 50, and two ideas at 50 follow id order.
  auto before = [descending](const Keyed& a, const Keyed& b) {
    int by_key = 0;
    if (a.lowered_text != b.lowered_text) {
      by_key = a.lowered_text < b.lowered_text ? -1 : 1;
    } else if (a.text != b.text) {
      by_key = a.text < b.text ? -1 : 1;
    } else if (a.number != b.number) {
      by_key = a.number < b.number ? -1 : 1;
    }
    if (by_key != 0) return descending ? by_key > 0 : by_key < 0;
    return a.cells->idea->id() < b.cells->idea->id();
  };

  auto total = static_cast<std::int64_t>(order.size());
  // Clamps the slice to the matching rows. For example, with offset 250, limit 100 and 300
  // matches, begin is 250, end is 300 and nextOffset is null; an offset past the total gives no
  // rows.
  auto begin = std::min(request.offset, total);
  auto end = std::min(begin + request.limit, total);
  // Only the rows up to the page's end need their order; deep pages sort all.
  if (end * 4 < total) {
    std::partial_sort(order.begin(), order.begin() + end, order.end(), before);
  } else {
    std::sort(order.begin(), order.end(), before);
  }

  Value::List rows;
  rows.reserve(static_cast<std::size_t>(end - begin));
  for (auto i = begin; i < end; ++i) rows.push_back(rowOf(*order[i].cells, now_ms));
  Value::Map page;
  page["columns"] = columnList(kIdeaRowColumns);
  page["rows"] = std::move(rows);
  page["total"] = total;
  page["nextOffset"] = end < total ? Value(end) : Value();
  return page;
}

// Every field cellsOf or rowOf reads must appear in these selections; a field left out would read
// as missing and take its default.
const store::FieldSelection& ideaRowUserFields() {
  static const store::FieldSelection fields{"isAnonymous", "displayName", "email"};
  return fields;
}

const store::FieldSelection& ideaRowIdeaFields() {
  static const store::FieldSelection fields{"title",          "icUserId",
                                            "progressStage",  "detectedDomains",
                                            "executorIds",    "progressPercentage",
                                            "status",         "createdAt",
                                            "isConfidential", "contributorInvolvement",
                                            "joinability"};
  return fields;
}

// Reads both collections in full before filtering, so the cost grows with the number of ideas, not
// with the page size.
Value readIdeaRowsPage(store::Store& store, const IdeaRowsRequest& request, std::int64_t now_ms) {
  return ideaRowsPage(readFields(store, "users", ideaRowUserFields()),
                      readFields(store, "ideas", ideaRowIdeaFields()), request, now_ms);
}

}  // namespace quillmere::admin
