#include "admin/idea_health.h"

#include <algorithm>
#include <array>
#include <string>

#include "admin/analytics_summary.h"
#include "admin/stored_fields.h"

namespace quillmere::admin {
namespace {

using store::Value;

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

// Sort rank of each status: dead first.
int statusRank(std::string_view status) {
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

struct Row {
  int rank;
  std::int64_t days;
  Value::List cells;
};

}  // namespace

const IdeaHealthFields& ideaHealthFields() {
  static const IdeaHealthFields fields{
      {"lastActivityAt", "createdAt", "executorIds", "icUserId", "title", "likes", "dislikes",
       "progressStage", "detectedDomains"},
      {"hasCompletedExecutorOnboarding", "displayName", "email"}};
  return fields;
}

int teamActivityLevel(std::int64_t days) {
  if (days <= 1) return 8;
  if (days <= 3) return 5;
  if (days <= 7) return 3;
  return 0;
}

std::string_view healthStatus(std::int64_t days, std::size_t executors) {
  auto level = teamActivityLevel(days);
  if (days >= 30) return "dead";
  if (level < 3) return "struggling";
  if (level >= 5 && executors >= 2 && days < 7) return "high-potential";
  return "healthy";
}

std::int64_t wholeDaysBetween(std::int64_t then_ms, std::int64_t now_ms) {
  auto diff = now_ms - then_ms;
  return diff >= 0 ? diff / kDayMs : -((-diff + kDayMs - 1) / kDayMs);
}

Value ideaHealthRows(const std::vector<store::Document>& ideas,
                     const std::vector<store::Document>& users,
                     const std::unordered_map<std::string, std::int64_t>& research_visits,
                     std::int64_t now_ms) {
  std::unordered_map<std::string_view, const Value*> people;
  people.reserve(users.size());
  for (const auto& user : users) people.emplace(user.id(), &user.data);

  std::vector<Row> rows;
  rows.reserve(ideas.size());
  for (const auto& idea : ideas) {
    const auto& data = idea.data;
    auto last = storedTimeMs(data.find("lastActivityAt"));
    if (!last) last = storedTimeMs(data.find("createdAt"));
    auto days = last ? wholeDaysBetween(*last, now_ms) : kNeverActiveDays;
    auto executors = executorsOf(data, people);
    auto status = healthStatus(days, executors.count);

    const auto owner = textOr(data, "icUserId", "");
    std::string creator = "Unknown";
    if (auto found = people.find(owner); !owner.empty() && found != people.end()) {
      creator = textOr(*found->second, "displayName", textOr(*found->second, "email", "Unknown"));
    }
    Value::List onboarding;
    if (executors.onboarding > 0) {
      onboarding.emplace_back(std::to_string(executors.onboarding) + " executor(s) need onboarding");
    }
    std::int64_t visits = 0;
    if (!research_visits.empty()) {
      auto found = research_visits.find(std::string(idea.id()));
      if (found != research_visits.end()) visits = found->second;
    }
    auto engagement = listSize(data, "likes") + listSize(data, "dislikes");

    // Appended one by one: an initializer list would copy every text once more.
    Value::List cells;
    cells.reserve(kIdeaHealthColumns.size());
    cells.emplace_back(std::string(idea.id()));
    cells.emplace_back(textOr(data, "title", "Untitled"));
    cells.emplace_back(status);
    cells.emplace_back(last ? Value(*last) : Value());
    cells.emplace_back(days);
    cells.emplace_back(teamActivityLevel(days));
    cells.emplace_back(static_cast<std::int64_t>(executors.count));
    cells.emplace_back(std::move(onboarding));
    cells.emplace_back(visits);
    cells.emplace_back(static_cast<std::int64_t>(engagement));
    cells.emplace_back(0);
    cells.emplace_back(static_cast<std::int64_t>(executors.count + (owner.empty() ? 0 : 1)));
    cells.emplace_back(textOr(data, "progressStage", "Unknown"));
    cells.emplace_back(joinedOr(data, "detectedDomains", "Uncategorized"));
    cells.emplace_back(std::move(creator));
    rows.push_back(Row{statusRank(status), days, std::move(cells)});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.days > b.days;
  });
  Value::List out;
  out.reserve(rows.size());
  for (auto& row : rows) out.emplace_back(std::move(row.cells));
  // Emplaced: a braced map would copy every row.
  Value::Map table;
  table.emplace("columns", columnList(kIdeaHealthColumns));
  table.emplace("rows", std::move(out));
  return table;
}

}  // namespace quillmere::admin
