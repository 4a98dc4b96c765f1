#include "admin/user_metrics.h"

#include <string>
#include <unordered_map>

#include "admin/analytics_summary.h"
#include "admin/stored_fields.h"

namespace quillmere::admin {
namespace {

using store::Value;

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
constexpr std::int64_t kWindowMs = 30 * kDayMs;

struct Tally {
  std::int64_t owned = 0;
  std::int64_t joined = 0;
  std::int64_t abandoned = 0;
};

std::size_t column(std::string_view name) {
  for (std::size_t i = 0; i < kUserMetricsColumns.size(); ++i) {
    if (kUserMetricsColumns[i] == name) return i;
  }
  return kUserMetricsColumns.size();
}

}  // namespace

const UserMetricsFields& userMetricsFields() {
  static const UserMetricsFields fields{
      {"displayName", "email", "role", "createdAt", "lastActiveAt", "flags", "isBanned",
       "isRestricted", "warnings", "isAdmin"},
      {"icUserId", "lastActivityAt", "createdAt", "executorIds"}};
  return fields;
}

std::string_view moderationStatus(const Value& user) {
  if (flag(user, "isBanned")) return "banned";
  if (flag(user, "isRestricted")) return "restricted";
  if (listSize(user, "warnings") > 0) return "warned";
  return "active";
}

Value::Map userMetricsRows(const std::vector<store::Document>& users,
                      const std::vector<store::Document>& ideas, std::int64_t now_ms) {
  const auto cutoff = now_ms - kWindowMs;
  std::unordered_map<std::string_view, Tally> tallies;
  tallies.reserve(users.size());
  for (const auto& user : users) tallies.try_emplace(user.id());

  for (const auto& idea : ideas) {
    const auto& data = idea.data;
    if (const auto* owner = data.find("icUserId"); owner && owner->isString()) {
      if (auto found = tallies.find(owner->string()); found != tallies.end()) {
        ++found->second.owned;
        auto last = storedTimeMs(data.find("lastActivityAt"));
        if (!last) last = storedTimeMs(data.find("createdAt"));
        if (last && *last < cutoff) ++found->second.abandoned;
      }
    }
    if (const auto* executors = data.find("executorIds"); executors && executors->isList()) {
      for (const auto& id : executors->list()) {
        if (!id.isString()) continue;
        if (auto found = tallies.find(id.string()); found != tallies.end()) ++found->second.joined;
      }
    }
  }

  Value::List rows;
  rows.reserve(users.size());
  for (const auto& user : users) {
    const auto& data = user.data;
    const auto& tally = tallies.at(user.id());
    auto created = storedTimeMs(data.find("createdAt"));
    auto last = storedTimeMs(data.find("lastActiveAt"));
    if (!last) last = created;
    std::int64_t flags = 0;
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
    cells.emplace_back(created.value_or(now_ms));
    cells.emplace_back(last ? Value(*last) : Value());
    cells.emplace_back(tally.owned);
    cells.emplace_back(tally.joined);
    cells.emplace_back(flags);
    cells.emplace_back(moderationStatus(data));
    cells.emplace_back(flag(data, "isAdmin"));
    cells.emplace_back(last.has_value() && *last >= cutoff);
    cells.emplace_back(tally.owned >= kPowerOwner || tally.joined >= kPowerJoiner);
    cells.emplace_back(tally.abandoned > 0);
    cells.emplace_back(tally.abandoned);
    rows.emplace_back(std::move(cells));
  }
  // Emplaced: a braced map would copy every row.
  Value::Map table;
  table.emplace("columns", columnList(kUserMetricsColumns));
  table.emplace("rows", std::move(rows));
  return table;
}

Value userManagementStats(const Value::Map& metrics, std::int64_t now_ms) {
  static const auto kLast = column("lastActiveAt"), kStatus = column("status"),
                    kReturning = column("isReturningUser"), kPower = column("isPowerUser"),
                    kAbandoned = column("hasAbandonedIdeas");
  const auto cutoff = now_ms - kWindowMs;
  std::int64_t total = 0, active = 0, returning = 0, power = 0, abandoned = 0, banned = 0,
               restricted = 0, warned = 0;
  if (auto rows = metrics.find("rows"); rows != metrics.end() && rows->second.isList()) {
    for (const auto& row : rows->second.list()) {
      const auto& cells = row.list();
      ++total;
      if (cells[kLast].isNumber() && cells[kLast].integer() >= cutoff) ++active;
      returning += cells[kReturning].boolean() ? 1 : 0;
      power += cells[kPower].boolean() ? 1 : 0;
      abandoned += cells[kAbandoned].boolean() ? 1 : 0;
      const auto& status = cells[kStatus].string();
      banned += status == "banned" ? 1 : 0;
      restricted += status == "restricted" ? 1 : 0;
      warned += status == "warned" ? 1 : 0;
    }
  }
  return Value::Map{{"totalUsers", total},          {"activeUsers", active},
                    {"returningUsers", returning},  {"powerUsers", power},
                    {"usersWithAbandonedIdeas", abandoned}, {"bannedUsers", banned},
                    {"restrictedUsers", restricted}, {"warnedUsers", warned}};
}

}  // namespace quillmere::admin
