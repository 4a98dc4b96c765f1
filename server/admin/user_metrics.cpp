/*
 * Builds the user management table from the stored users and ideas. tallyIdeas makes one pass over
 * the ideas and counts, per user id, the ideas owned, the teams joined as executor, and the owned
 * ideas idle past a 30-day window. userCells turns one user and its tally into a row in
 * kUserMetricsColumns order. userMetricsRows builds every row, while userMetricsPage filters with
 * kept, builds only the requested slice and can add product-wide figures counted straight from the
 * documents. userManagementStats recounts those figures from an already built table. The tally
 * map's keys view the users' ids, so the users vector must outlive it.
 */
#include "admin/user_metrics.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "admin/analytics_summary.h"
#include "admin/stored_fields.h"
#include "platform/ascii_text.h"

namespace quillmere::admin {
namespace {

using store::Value;

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
// The window behind both "active" and "abandoned": 30 days, or 2,592,000,000 ms.
constexpr std::int64_t kWindowMs = 30 * kDayMs;

// Per-user counts from tallyIdeas: owned counts ideas whose icUserId is the user, joined counts
// appearances in executorIds, and abandoned counts owned ideas idle past the window.
struct Tally {
  std::int64_t owned = 0;
  std::int64_t joined = 0;
  std::int64_t abandoned = 0;
};

// Linear search for a column's position; a name not in kUserMetricsColumns yields size(), one past
// the last index.
std::size_t column(std::string_view name) {
  for (std::size_t i = 0; i < kUserMetricsColumns.size(); ++i) {
    if (kUserMetricsColumns[i] == name) return i;
  }
  return kUserMetricsColumns.size();
}

}  // namespace

// Built on the first call as a function-local static and then returned by reference. The first
// selection covers the user fields that userCells and moderationStatus read; the second covers the
// idea fields that tallyIdeas reads.
const UserMetricsFields& userMetricsFields() {
  static const UserMetricsFields fields{
      {"displayName", "email", "role", "createdAt", "lastActiveAt", "flags", "isBanned",
       "isRestricted", "warnings", "isAdmin"},
      {"icUserId", "lastActivityAt", "createdAt", "executorIds"}};
  return fields;
}

// The checks run in a fixed order, so a user who is both banned and warned reports "banned".
// Warnings count only when they are stored as a non-empty list.
std::string_view moderationStatus(const Value& user) {
  if (flag(user, "isBanned")) return "banned";
  if (flag(user, "isRestricted")) return "restricted";
  if (listSize(user, "warnings") > 0) return "warned";
  return "active";
}

namespace {

// The product statistics over users, counted one user at a time (from the
// stored users or from the table's rows).
struct UserStats {
  // active and returning are separate counters because they are filled differently.
  // userMetricsPage raises both from the same date test, while userManagementStats takes returning
  // from each row's isReturningUser cell.
  std::int64_t total = 0, active = 0, returning = 0, power = 0, abandoned = 0, banned = 0,
               restricted = 0, warned = 0;

  // Each status raises at most one counter, and "active" raises none.
  void countStatus(std::string_view status) {
    banned += status == "banned" ? 1 : 0;
    restricted += status == "restricted" ? 1 : 0;
    warned += status == "warned" ? 1 : 0;
  }

  Value toValue() const {
    return Value::Map{{"totalUsers", total},
                      {"activeUsers", active},
                      {"returningUsers", returning},
                      {"powerUsers", power},
                      {"usersWithAbandonedIdeas", abandoned},
                      {"bannedUsers", banned},
                      {"restrictedUsers", restricted},
                      {"warnedUsers", warned}};
  }
};

// One user's row cells.
Value::List userCells(const store::Document& user, const Tally& tally, std::int64_t now_ms) {
  const auto cutoff = now_ms - kWindowMs;
  const auto& data = user.data;
  // A user with no lastActiveAt falls back to createdAt, and that value feeds both the
  // lastActiveAt cell and the returning flag. With neither date, the cell is null and the user is
  // not returning.
  auto created = storedTimeMs(data.find("createdAt"));
  auto last = storedTimeMs(data.find("lastActiveAt"));
  if (!last) last = created;
  std::int64_t flags = 0;
  // A numeric flags field is truncated to an integer, so 2.7 becomes 2. Any other type counts as
  // 0.
  if (const auto* stored = data.find("flags"); stored && stored->isNumber()) {
    flags = static_cast<std::int64_t>(stored->number());
  }
  // Appended one by one: an initializer list would copy every text once more.
  Value::List cells;
  cells.reserve(kUserMetricsColumns.size());
  cells.emplace_back(std::string(user.id()));
  cells.emplace_back(textOr(data, "displayName", "Unknown"));
  cells.emplace_back(textOr(data, "email", "No email"));
  cells.emplace_back(textOr(data, "role", "unknown"));
  // A missing creation time is shown as now_ms, whereas a missing last activity is shown as null.
  cells.emplace_back(created.value_or(now_ms));
  cells.emplace_back(last ? Value(*last) : Value());
  cells.emplace_back(tally.owned);
  cells.emplace_back(tally.joined);
  cells.emplace_back(flags);
  cells.emplace_back(moderationStatus(data));
  cells.emplace_back(flag(data, "isAdmin"));
  // With now_ms at day 100 the cutoff is day 70, so activity on day 70 counts as returning and
  // activity on day 69 does not.
  cells.emplace_back(last.has_value() && *last >= cutoff);
  // Either threshold is enough: 3 owned ideas, or 5 joined ones.
  cells.emplace_back(tally.owned >= kPowerOwner || tally.joined >= kPowerJoiner);
  cells.emplace_back(tally.abandoned > 0);
  cells.emplace_back(tally.abandoned);
  return cells;
}

// Every user gets a zero tally up front. Later at() lookups for listed users therefore find an
// entry, and ideas whose owner or executors are not among the users are skipped rather than added.
std::unordered_map<std::string_view, Tally> tallyIdeas(const std::vector<store::Document>& users,
                                                       const std::vector<store::Document>& ideas,
                                                       std::int64_t now_ms) {
  const auto cutoff = now_ms - kWindowMs;
  std::unordered_map<std::string_view, Tally> tallies;
  tallies.reserve(users.size());
  for (const auto& user : users) tallies.try_emplace(user.id());

  for (const auto& idea : ideas) {
    const auto& data = idea.data;
    if (const auto* owner = data.find("icUserId"); owner && owner->isString()) {
      if (auto found = tallies.find(owner->string()); found != tallies.end()) {
        ++found->second.owned;
        // An owned idea is abandoned when its last activity, or its creation date when it has no
        // activity, falls before the cutoff. An idea with neither date is owned but never
        // abandoned.
        auto last = storedTimeMs(data.find("lastActivityAt"));
        if (!last) last = storedTimeMs(data.find("createdAt"));
        if (last && *last < cutoff) ++found->second.abandoned;
      }
    }
    // Each string entry counts once per occurrence, so an id listed twice on one idea counts as
    // two joins. An owner listed among the executors also counts as joined.
    if (const auto* executors = data.find("executorIds"); executors && executors->isList()) {
      for (const auto& id : executors->list()) {
        if (!id.isString()) continue;
        if (auto found = tallies.find(id.string()); found != tallies.end()) ++found->second.joined;
      }
    }
  }
  return tallies;
}

// Whether `user` stays under `filter` and the lowered, trimmed `needle`.
bool kept(const store::Document& user, const Tally& tally, std::string_view filter,
          std::string_view needle) {
  const auto& data = user.data;
  // Filters other than the five named here pass every user, so "all" or an unknown filter keeps
  // everyone. The search applies only to users the filter kept.
  if (filter == "active" && moderationStatus(data) != "active") return false;
  if (filter == "power" && !(tally.owned >= kPowerOwner || tally.joined >= kPowerJoiner)) {
    return false;
  }
  if (filter == "abandoned" && tally.abandoned == 0) return false;
  if (filter == "banned" && moderationStatus(data) != "banned") return false;
  if (filter == "warned" && moderationStatus(data) != "warned") return false;
  if (needle.empty()) return true;
  // The needle is compared with the name and email including their fallbacks, so a search for
  // "unknown" matches users without a display name.
  return platform::asciiLower(textOr(data, "displayName", "Unknown")).find(needle) !=
             std::string::npos ||
         platform::asciiLower(textOr(data, "email", "No email")).find(needle) != std::string::npos;
}

// Strips ASCII whitespace from both ends. Empty or all-blank input gives "", which kept treats as
// no search.
std::string trimmed(std::string_view text) {
  auto begin = text.find_first_not_of(" \t\n\r\f\v");
  if (begin == std::string_view::npos) return {};
  auto end = text.find_last_not_of(" \t\n\r\f\v");
  return std::string(text.substr(begin, end - begin + 1));
}

}  // namespace

Value::Map userMetricsRows(const std::vector<store::Document>& users,
                           const std::vector<store::Document>& ideas, std::int64_t now_ms) {
  auto tallies = tallyIdeas(users, ideas, now_ms);
  Value::List rows;
  rows.reserve(users.size());
  for (const auto& user : users) rows.emplace_back(userCells(user, tallies.at(user.id()), now_ms));
  // Emplaced: a braced map would copy every row.
  Value::Map table;
  table.emplace("columns", columnList(kUserMetricsColumns));
  table.emplace("rows", std::move(rows));
  return table;
}

Value::Map userMetricsPage(const std::vector<store::Document>& users,
                           const std::vector<store::Document>& ideas, std::int64_t now_ms,
                           const UserMetricsPageRequest& request) {
  auto tallies = tallyIdeas(users, ideas, now_ms);
  auto needle = platform::asciiLower(trimmed(request.search));
  std::vector<const store::Document*> matching;
  matching.reserve(users.size());
  for (const auto& user : users) {
    if (kept(user, tallies.at(user.id()), request.filter, needle)) matching.push_back(&user);
  }
  auto total = static_cast<std::int64_t>(matching.size());
  // An offset past the end clamps to total and gives an empty page. With 250 matches, offset 200
  // and limit 100 build rows 200 to 249 with a null nextOffset, while offset 100 builds rows 100
  // to 199 with nextOffset 200.
  auto begin = std::min(request.offset, total);
  auto end = std::min(begin + request.limit, total);
  Value::List rows;
  rows.reserve(static_cast<std::size_t>(end - begin));
  for (auto i = begin; i < end; ++i) {
    rows.emplace_back(userCells(*matching[i], tallies.at(matching[i]->id()), now_ms));
  }
  Value::Map table;
  table.emplace("columns", columnList(kUserMetricsColumns));
  table.emplace("rows", std::move(rows));
  table.emplace("total", total);
  table.emplace("nextOffset", end < total ? Value(end) : Value());
  if (request.with_stats) {
    // The figures cover every user, whatever the filter: the same rules as
    // userManagementStats over the whole table, without building its rows.
    const auto cutoff = now_ms - kWindowMs;
    UserStats stats;
    // The loop covers the whole users vector, not only the matching ones.
    for (const auto& user : users) {
      ++stats.total;
      const auto& tally = tallies.at(user.id());
      auto last = storedTimeMs(user.data.find("lastActiveAt"));
      if (!last) last = storedTimeMs(user.data.find("createdAt"));
      // Returning uses the same test as active, matching the isReturningUser cell that userCells
      // derives from the same last-or-created date.
      if (last && *last >= cutoff) {
        ++stats.active;
        ++stats.returning;
      }
      if (tally.owned >= kPowerOwner || tally.joined >= kPowerJoiner) ++stats.power;
      if (tally.abandoned > 0) ++stats.abandoned;
      stats.countStatus(moderationStatus(user.data));
    }
    table.emplace("stats", stats.toValue());
  }
  return table;
}

Value userManagementStats(const Value::Map& metrics, std::int64_t now_ms) {
  // Column positions are resolved once per process, on the first call.
  static const auto kLast = column("lastActiveAt"), kStatus = column("status"),
                    kReturning = column("isReturningUser"), kPower = column("isPowerUser"),
                    kAbandoned = column("hasAbandonedIdeas");
  const auto cutoff = now_ms - kWindowMs;
  UserStats stats;
  if (auto rows = metrics.find("rows"); rows != metrics.end() && rows->second.isList()) {
    for (const auto& row : rows->second.list()) {
      // Each row must be a list holding every column, as userCells builds it.
      const auto& cells = row.list();
      ++stats.total;
      // The active count compares the lastActiveAt cell with this call's now_ms. Returning, power
      // and abandoned come from boolean cells that were computed against the now_ms in effect when
      // the rows were built.
      if (cells[kLast].isNumber() && cells[kLast].integer() >= cutoff) ++stats.active;
      stats.returning += cells[kReturning].boolean() ? 1 : 0;
      stats.power += cells[kPower].boolean() ? 1 : 0;
      stats.abandoned += cells[kAbandoned].boolean() ? 1 : 0;
      stats.countStatus(cells[kStatus].string());
    }
  }
  return stats.toValue();
}

}  // namespace quillmere::admin
