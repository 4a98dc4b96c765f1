/*
 * Classifies ideas by how long they have been idle and how many executors they have, and lays them
 * out as a paged table for administrators. ideaHealthPage maps users by id and works out each
 * idea's idle days from its last activity or creation time. It then gives each idea a status and
 * rank, tallies every status, keeps the ideas matching the requested filter, sorts them and turns
 * the requested slice into rows through cellsOf. teamActivityLevel, healthStatus and
 * wholeDaysBetween are the pure rules behind the classification; ideaHealthRows is the same table
 * with only columns and rows, and ideaHealthFields names the idea and user fields these rows read.
 */
#include "admin/idea_health.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "admin/analytics_summary.h"
#include "admin/stored_fields.h"

namespace quillmere::admin {
namespace {

using store::Value;

// Milliseconds in a day: 86,400,000.
constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

// Sort rank of each status: dead first.
int statusRank(std::string_view status) {
  // The rank is also the index into by_rank in ideaHealthPage, so it must stay within 0..3;
  // high-potential and any unknown status take 3.
  if (status == "dead") return 0;
  if (status == "struggling") return 1;
  if (status == "healthy") return 2;
  return 3;
}

struct Executors {
  std::size_t count = 0;
  std::size_t onboarding = 0;  // existing users who have not finished onboarding
};

Executors executorsOf(const Value& idea,
                      const std::unordered_map<std::string_view, const Value*>& users) {
  Executors out;
  // count is the length of executorIds, including non-string entries and ids with no user;
  // onboarding counts only ids found among the users without the flag. For ["a","b",5] with only a
  // onboarded, that gives count 3 and onboarding 1.
  const auto* ids = idea.find("executorIds");
  if (!ids || !ids->isList()) return out;
  out.count = ids->list().size();
  for (const auto& id : ids->list()) {
    if (!id.isString()) continue;
    auto found = users.find(id.string());
    if (found != users.end() && !flag(*found->second, "hasCompletedExecutorOnboarding")) {
      ++out.onboarding;
    }
  }
  return out;
}

// An idea's class and place in the order, before its row is built.
struct Classified {
  // Points into the ideas vector passed to ideaHealthPage, so a Classified must not outlive it.
  const store::Document* idea = nullptr;
  std::optional<std::int64_t> last;
  std::int64_t days = 0;
  Executors executors;
  std::string_view status;
  int rank = 0;
};

using People = std::unordered_map<std::string_view, const Value*>;

// Builds one row with its cells in the order of kIdeaHealthColumns; adding or moving a cell means
// changing that column list to match.
Value::List cellsOf(const Classified& item, const People& people,
                    const std::unordered_map<std::string, std::int64_t>& research_visits) {
  const auto& data = item.idea->data;
  const auto owner = textOr(data, "icUserId", "");
  std::string creator = "Unknown";
  // The creator is shown only when the idea names an owner found among the users: displayName,
  // else email, else Unknown.
  if (auto found = people.find(owner); !owner.empty() && found != people.end()) {
    creator = textOr(*found->second, "displayName", textOr(*found->second, "email", "Unknown"));
  }
  Value::List onboarding;
  if (item.executors.onboarding > 0) {
    onboarding.emplace_back(std::to_string(item.executors.onboarding) +
                            " executor(s) need onboarding");
  }
  std::int64_t visits = 0;
  // Skips building a string key when there are no visit counts at all.
  if (!research_visits.empty()) {
    auto found = research_visits.find(std::string(item.idea->id()));
    if (found != research_visits.end()) visits = found->second;
  }
  // Engagement is likes plus dislikes: 3 likes and 1 dislike give 4.
  auto engagement = listSize(data, "likes") + listSize(data, "dislikes");

  // Appended one by one: an initializer list would copy every text once more.
  Value::List cells;
  cells.reserve(kIdeaHealthColumns.size());
  cells.emplace_back(std::string(item.idea->id()));
  cells.emplace_back(textOr(data, "title", "Untitled"));
  cells.emplace_back(item.status);
  cells.emplace_back(item.last ? Value(*item.last) : Value());
  cells.emplace_back(item.days);
  cells.emplace_back(teamActivityLevel(item.days));
  cells.emplace_back(static_cast<std::int64_t>(item.executors.count));
  cells.emplace_back(std::move(onboarding));
  cells.emplace_back(visits);
  cells.emplace_back(static_cast<std::int64_t>(engagement));
  cells.emplace_back(0);
  // Team size counts the owner once when set: 2 executors and an owner give 3.
  cells.emplace_back(static_cast<std::int64_t>(item.executors.count + (owner.empty() ? 0 : 1)));
  cells.emplace_back(textOr(data, "progressStage", "Unknown"));
  cells.emplace_back(joinedOr(data, "detectedDomains", "Uncategorized"));
  cells.emplace_back(std::move(creator));
  return cells;
}

}  // namespace

// Built once, on the first call: first the idea fields the rows read, then the user fields.
const IdeaHealthFields& ideaHealthFields() {
  static const IdeaHealthFields fields{
      {"lastActivityAt", "createdAt", "executorIds", "icUserId", "title", "likes", "dislikes",
       "progressStage", "detectedDomains"},
      {"hasCompletedExecutorOnboarding", "displayName", "email"}};
  return fields;
}

// Maps days idle to an activity score. 0 or 1 day gives 8, 2 or 3 give 5, 4 to 7 give 3, and more
// gives 0; negative days, from times after now, give 8.
int teamActivityLevel(std::int64_t days) {
  if (days <= 1) return 8;
  if (days <= 3) return 5;
  if (days <= 7) return 3;
  return 0;
}

std::string_view healthStatus(std::int64_t days, std::size_t executors) {
  auto level = teamActivityLevel(days);
  // Checked in this order: 30 or more days is dead; 8 to 29 days (level 0) is struggling; up to 3
  // days with at least two executors is high-potential; the rest are healthy. So 2 days with 2
  // executors is high-potential, 5 days healthy and 10 struggling.
  if (days >= 30) return "dead";
  if (level < 3) return "struggling";
  if (level >= 5 && executors >= 2 && days < 7) return "high-potential";
  return "healthy";
}

std::int64_t wholeDaysBetween(std::int64_t then_ms, std::int64_t now_ms) {
  auto diff = now_ms - then_ms;
  // Floor division by a day, also for negative differences: 1.5 days gives 1, and one millisecond
  // in the future gives -1.
  return diff >= 0 ? diff / kDayMs : -((-diff + kDayMs - 1) / kDayMs);
}

Value ideaHealthPage(const std::vector<store::Document>& ideas,
                     const std::vector<store::Document>& users,
                     const std::unordered_map<std::string, std::int64_t>& research_visits,
                     std::int64_t now_ms, const IdeaHealthPageRequest& request) {
  People people;
  people.reserve(users.size());
  for (const auto& user : users) people.emplace(user.id(), &user.data);

  Value::Map counts{
      {"all", 0}, {"dead", 0}, {"struggling", 0}, {"healthy", 0}, {"high-potential", 0}};
  std::int64_t all = 0;
  std::array<std::int64_t, 4> by_rank{};
  std::vector<Classified> kept;
  kept.reserve(ideas.size());
  for (const auto& idea : ideas) {
    Classified item;
    item.idea = &idea;
    const auto& data = idea.data;
    item.last = storedTimeMs(data.find("lastActivityAt"));
    // Falls back to the creation time when no last activity is stored; with neither, the idea gets
    // kNeverActiveDays.
    if (!item.last) item.last = storedTimeMs(data.find("createdAt"));
    item.days = item.last ? wholeDaysBetween(*item.last, now_ms) : kNeverActiveDays;
    item.executors = executorsOf(data, people);
    item.status = healthStatus(item.days, item.executors.count);
    item.rank = statusRank(item.status);
    // The counts cover every idea, whatever the status filter; a filter that matches no status
    // leaves the rows empty but the counts full.
    ++all;
    ++by_rank[static_cast<std::size_t>(item.rank)];
    if (request.health_status == "all" || request.health_status == item.status) {
      kept.push_back(item);
    }
  }
  counts["all"] = all;
  counts["dead"] = by_rank[0];
  counts["struggling"] = by_rank[1];
  counts["healthy"] = by_rank[2];
  counts["high-potential"] = by_rank[3];

  // Stable: equal rank and idle time keep the ideas' order (by id).
  std::stable_sort(kept.begin(), kept.end(), [](const Classified& a, const Classified& b) {
    // Dead first, then struggling, healthy and high-potential; within a rank, the longest idle
    // come first.
    return a.rank != b.rank ? a.rank < b.rank : a.days > b.days;
  });
  auto total = static_cast<std::int64_t>(kept.size());
  // An offset past the end gives no rows, and no limit means all remaining rows. With 250 kept,
  // offset 200 and limit 100 give rows 200 to 249 and a null nextOffset; offset 0 gives nextOffset
  // 100.
  auto begin = std::min(request.offset, total);
  auto end = request.limit ? std::min(begin + *request.limit, total) : total;
  Value::List out;
  out.reserve(static_cast<std::size_t>(end - begin));
  for (auto i = begin; i < end; ++i) out.emplace_back(cellsOf(kept[i], people, research_visits));
  // Emplaced: a braced map would copy every row.
  Value::Map table;
  table.emplace("columns", columnList(kIdeaHealthColumns));
  table.emplace("rows", std::move(out));
  table.emplace("total", total);
  table.emplace("nextOffset", end < total ? Value(end) : Value());
  table.emplace("counts", std::move(counts));
  return table;
}

Value ideaHealthRows(const std::vector<store::Document>& ideas,
                     const std::vector<store::Document>& users,
                     const std::unordered_map<std::string, std::int64_t>& research_visits,
                     std::int64_t now_ms) {
  // The table under a default request, keeping only columns and rows; total, nextOffset and counts
  // are dropped.
  auto page = ideaHealthPage(ideas, users, research_visits, now_ms, {});
  Value::Map table;
  table.emplace("columns", std::move(page.map().at("columns")));
  table.emplace("rows", std::move(page.map().at("rows")));
  return table;
}

}  // namespace quillmere::admin
