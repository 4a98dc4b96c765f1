#include "admin/analytics_summary.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <unordered_map>

#include "admin/analytics_idea_rows.h"
#include "core/ops_support/iso_time.h"
#include "core/profiles/iso_time.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::admin {
namespace {

using store::Value;
namespace Stage = core::vocab::IdeaProgressStage;
namespace ET = core::vocab::AnalyticsEventType;

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
constexpr std::int64_t kActiveWindowDays = 30;
constexpr int kGrowthPoints = 30;
constexpr std::size_t kTopContributors = 10;
// Where each field's counts sit in ideaCountedFields().
constexpr std::size_t kStageCount = 0, kDomainsCount = 1, kTeamCount = 2, kCollaborationsCount = 3,
                      kOwnerCount = 4, kStatusCount = 5, kConfidentialCount = 6, kInvolvedCount = 7;
double oneDecimal(double value) { return std::round(value * 10.0) / 10.0; }

bool flag(const Value& record, std::string_view field) {
  const auto* value = record.find(field);
  return value && value->type() == Value::Type::kBool && value->boolean();
}

const std::string* text(const Value& record, std::string_view field) {
  const auto* value = record.find(field);
  return value && value->isString() ? &value->string() : nullptr;
}

std::size_t listSize(const Value& record, std::string_view field) {
  const auto* value = record.find(field);
  return value && value->isList() ? value->list().size() : 0;
}

// Midnight (UTC) of the day holding `ms`.
std::int64_t utcDayStart(std::int64_t ms) { return ms - (((ms % kDayMs) + kDayMs) % kDayMs); }

std::string utcDate(std::int64_t ms) {
  return core::ops_support::isoText(store::Timestamp::fromMicros(ms * 1000)).substr(0, 10);
}

// The first instant of the viewer's current month and of the month before.
struct MonthStarts {
  std::int64_t current = 0;
  std::int64_t previous = 0;
};

MonthStarts monthStarts(const SummaryClock& clock) {
  using namespace std::chrono;
  auto offset_ms = clock.utc_offset_minutes * 60'000;
  auto local =
      sys_days{floor<days>(sys_time<milliseconds>{milliseconds{clock.now_ms + offset_ms}})};
  year_month_day today{local};
  auto first = year_month_day{today.year(), today.month(), day{1}};
  auto before = year_month_day{(year_month{today.year(), today.month()} - months{1}) / day{1}};
  auto toMs = [&](year_month_day date) {
    return duration_cast<milliseconds>(sys_days{date}.time_since_epoch()).count() - offset_ms;
  };
  return {toMs(first), toMs(before)};
}

const std::string kEmpty;

// Views into the user documents, which outlive the summary's computation.
struct Person {
  const std::string* name = &kEmpty;
  const std::string* email = &kEmpty;
};

// Counts in first-met order so equal counts keep that order when sorted
// stably. Keys are views of the documents' texts (or of literals).
class OrderedCounter {
 public:
  void add(std::string_view key, std::int64_t by = 1) {
    auto [it, inserted] = index_.try_emplace(key, entries_.size());
    if (inserted) entries_.emplace_back(key, 0);
    entries_[it->second].second += by;
  }
  std::vector<std::pair<std::string_view, std::int64_t>> byCountDescending() const {
    auto sorted = entries_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return sorted;
  }
  Value::Map asMap() const {
    Value::Map map;
    for (const auto& [key, count] : entries_) map[std::string(key)] = count;
    return map;
  }

 private:
  std::unordered_map<std::string_view, std::size_t> index_;
  std::vector<std::pair<std::string_view, std::int64_t>> entries_;
};

// 30 points {date, count}, oldest first: how many creation times fall on or
// before each of the last 30 UTC dates.
Value::List growthSeries(std::vector<std::int64_t> created, std::int64_t now_ms) {
  std::sort(created.begin(), created.end());
  Value::List points;
  for (int k = kGrowthPoints - 1; k >= 0; --k) {
    auto day = now_ms - k * kDayMs;
    auto end = utcDayStart(day) + kDayMs;
    auto count = std::lower_bound(created.begin(), created.end(), end) - created.begin();
    points.emplace_back(
        Value::Map{{"date", utcDate(day)}, {"count", static_cast<std::int64_t>(count)}});
  }
  return points;
}

double growthRate(std::int64_t last_month, std::int64_t this_month) {
  if (last_month > 0) {
    return static_cast<double>(this_month - last_month) / static_cast<double>(last_month) * 100.0;
  }
  return this_month > 0 ? 100.0 : 0.0;
}

struct Windows {
  std::int64_t week_start = 0;
  MonthStarts month;
};

struct WindowCounts {
  std::int64_t week = 0;
  std::int64_t month = 0;
  std::int64_t last_month = 0;
  std::vector<std::int64_t> created;

  void count(std::optional<std::int64_t> at, const Windows& windows) {
    if (!at) return;
    created.push_back(*at);
    if (*at >= windows.week_start) ++week;
    if (*at >= windows.month.current) ++month;
    if (*at >= windows.month.previous && *at < windows.month.current) ++last_month;
  }
};

bool isEarlyStage(const std::string* stage) {
  return stage && (*stage == Stage::IdeaCollection || *stage == Stage::TeamBuilding);
}

bool isReadyToScale(const std::string* stage) {
  return stage && (*stage == Stage::Launching || *stage == Stage::FirstUsers ||
                   *stage == Stage::Monetization);
}

// Room-opening counts: every event inside a batch document, and the
// top-level event of a single-event document.
struct FeatureUsage {
  std::int64_t vision = 0, research = 0, workshop = 0, monetization = 0;

  void count(const Value& event) {
    const auto* type = text(event, "eventType");
    if (!type) return;
    if (*type == ET::VisionStudioAccessed)
      ++vision;
    else if (*type == ET::ResearchLabAccessed)
      ++research;
    else if (*type == ET::TeamWorkshopAccessed)
      ++workshop;
    else if (*type == ET::MonetizationHubAccessed)
      ++monetization;
  }
};

}  // namespace

const std::vector<store::CountedField>& ideaCountedFields() {
  auto value = [](std::string_view field) {
    return store::CountedField{store::FieldPath::parse(field), store::CountKey::kValue};
  };
  auto size = [](std::string_view field) {
    return store::CountedField{store::FieldPath::parse(field), store::CountKey::kListSize};
  };
  // In the order of the k...Count indexes.
  static const std::vector<store::CountedField> fields{
      value("progressStage"),  value("detectedDomains"),
      size("executorIds"),     size("collaboratingIdeaIds"),
      value("icUserId"),       value("status"),
      value("isConfidential"), value("contributorInvolvement")};
  return fields;
}

const SummaryFields& summaryFields() {
  static const SummaryFields fields{{"isAnonymous", "displayName", "createdAt", "lastActiveAt"},
                                    {"createdAt"},
                                    {"eventType", "events"}};
  return fields;
}

std::optional<std::int64_t> storedTimeMs(const Value* value) {
  if (!value) return std::nullopt;
  if (value->type() == Value::Type::kTimestamp) return value->timestamp().micros() / 1000;
  if (!value->isString()) return std::nullopt;
  const auto& given = value->string();
  auto parsed = core::parseIsoText(given.size() == 10 ? given + "T00:00:00Z" : given);
  if (!parsed) return std::nullopt;
  return parsed->micros() / 1000;
}

namespace {

// What the figures read of the ideas: the counts of ideaCountedFields() and
// each idea's creation time.
struct IdeaTallies {
  store::ValueCounts counts;
  std::vector<std::optional<std::int64_t>> created;
};

Value figures(const std::vector<store::Document>& users, const IdeaTallies& ideas,
              const std::vector<store::Document>& events, const SummaryClock& clock) {
  Windows windows{clock.now_ms - 7 * kDayMs, monthStarts(clock)};

  std::unordered_map<std::string_view, Person> people;
  people.reserve(users.size());
  WindowCounts user_counts;
  user_counts.created.reserve(users.size());
  std::int64_t active_users = 0;
  for (const auto& user : users) {
    if (flag(user.data, "isAnonymous")) continue;
    const auto* name = text(user.data, "displayName");
    const auto* email = text(user.data, "email");
    people.emplace(user.id(), Person{name ? name : &kEmpty, email ? email : &kEmpty});
    user_counts.count(storedTimeMs(user.data.find("createdAt")), windows);
    auto active = storedTimeMs(user.data.find("lastActiveAt"));
    if (active && *active >= clock.now_ms - kActiveWindowDays * kDayMs) ++active_users;
  }
  auto total_users = static_cast<std::int64_t>(people.size());

  // The ideas' figures come from the counts of each field's values (grouped
  // by the store, or here over the documents) and their creation times.
  WindowCounts idea_counts;
  idea_counts.created.reserve(ideas.created.size());
  for (const auto& created : ideas.created) idea_counts.count(created, windows);
  OrderedCounter stages, domains, owners;
  std::int64_t executors = 0, with_teams = 0, collaborations = 0, owned = 0, active_ideas = 0,
               in_progress = 0, confidential = 0, involved = 0, ready = 0, total_ideas = 0;
  const auto& counts = ideas.counts;
  auto textOf = [](const store::ValueCount& entry) -> const std::string* {
    return entry.value && entry.value->isString() ? &entry.value->string() : nullptr;
  };
  auto isTrue = [](const store::ValueCount& entry) {
    return entry.value && entry.value->type() == Value::Type::kBool && entry.value->boolean();
  };
  for (const auto& entry : counts.at(kStageCount)) {
    const auto* stage = textOf(entry);
    stages.add(stage ? std::string_view(*stage) : "Unknown", entry.count);
    if (!isEarlyStage(stage)) in_progress += entry.count;
    if (isReadyToScale(stage)) ready += entry.count;
    total_ideas += entry.count;
  }
  for (const auto& entry : counts.at(kDomainsCount)) {
    bool has_domain = false;
    if (entry.value && entry.value->isList()) {
      for (const auto& domain : entry.value->list()) {
        if (!domain.isString()) continue;
        domains.add(domain.string(), entry.count);
        has_domain = true;
      }
    }
    if (!has_domain) domains.add("Uncategorized", entry.count);
  }
  for (const auto& entry : counts.at(kTeamCount)) {
    auto team = entry.value ? entry.value->integer() : 0;
    executors += team * entry.count;
    if (team > 0) with_teams += entry.count;
  }
  for (const auto& entry : counts.at(kCollaborationsCount)) {
    if (entry.value && entry.value->integer() > 0) collaborations += entry.count;
  }
  for (const auto& entry : counts.at(kOwnerCount)) {
    const auto* owner = textOf(entry);
    if (!owner || owner->empty()) continue;
    owned += entry.count;
    owners.add(*owner, entry.count);
  }
  for (const auto& entry : counts.at(kStatusCount)) {
    const auto* status = textOf(entry);
    if (!status || *status == core::vocab::IdeaStatus::Active) active_ideas += entry.count;
  }
  for (const auto& entry : counts.at(kConfidentialCount)) {
    if (isTrue(entry)) confidential += entry.count;
  }
  for (const auto& entry : counts.at(kInvolvedCount)) {
    if (isTrue(entry)) involved += entry.count;
  }

  FeatureUsage usage;
  for (const auto& document : events) {
    usage.count(document.data);
    const auto* inside = document.data.find("events");
    if (inside && inside->isList()) {
      for (const auto& event : inside->list()) usage.count(event);
    }
  }

  Value::List contributors;
  for (const auto& [uid, count] : owners.byCountDescending()) {
    if (contributors.size() == kTopContributors) break;
    auto found = people.find(uid);
    auto name = found != people.end() && !found->second.name->empty() ? *found->second.name
                                                                      : std::string("Unknown User");
    contributors.emplace_back(Value::Map{{"name", name}, {"count", count}});
  }

  std::int64_t domain_mentions = 0;
  auto domain_counts = domains.byCountDescending();
  for (const auto& entry : domain_counts) domain_mentions += entry.second;
  Value::List distribution;
  for (const auto& [domain, count] : domain_counts) {
    distribution.emplace_back(Value::Map{
        {"domain", std::string(domain)},
        {"count", count},
        {"percentage", static_cast<double>(count) / static_cast<double>(domain_mentions) * 100.0}});
  }

  auto stage_map = stages.asMap();
  // Built from an initializer list the map would copy every entry; the rows
  // are moved in afterwards.
  Value::Map summary{
      {"totalUsers", total_users},
      {"activeUsers", active_users},
      {"newUsersThisWeek", user_counts.week},
      {"newUsersThisMonth", user_counts.month},
      {"userGrowthRate", growthRate(user_counts.last_month, user_counts.month)},
      {"totalIdeas", total_ideas},
      {"ideasThisWeek", idea_counts.week},
      {"ideasThisMonth", idea_counts.month},
      {"ideasByStage", stage_map},
      {"ideasByDomain", domains.asMap()},
      {"averageTeamSize",
       with_teams > 0 ? oneDecimal(static_cast<double>(executors) / static_cast<double>(with_teams))
                      : 0.0},
      {"ideasWithTeams", with_teams},
      {"totalCollaborations", collaborations},
      {"totalTeamFormations", with_teams},
      {"averageIdeasPerUser",
       total_users > 0 ? oneDecimal(static_cast<double>(owned) / static_cast<double>(total_users))
                       : 0.0},
      {"activeIdeas", active_ideas},
      {"ideasInProgress", in_progress},
      {"userGrowthOverTime", growthSeries(std::move(user_counts.created), clock.now_ms)},
      {"ideaGrowthOverTime", growthSeries(std::move(idea_counts.created), clock.now_ms)},
      {"visionStudioUsage", usage.vision},
      {"researchLabUsage", usage.research},
      {"teamWorkshopUsage", usage.workshop},
      {"monetizationHubUsage", usage.monetization},
      {"topContributors", std::move(contributors)},
      {"stageProgression", std::move(stage_map)},
      {"domainDistribution", std::move(distribution)},
      {"confidentialIdeas", confidential},
      {"ideasWithContributorInvolvement", involved},
      {"readyToScaleIdeas", ready}};
  return summary;
}

IdeaTallies talliesOf(const std::vector<store::Document>& ideas) {
  IdeaTallies tallies{store::countValuesIn(ideas, ideaCountedFields()), {}};
  tallies.created.reserve(ideas.size());
  for (const auto& idea : ideas)
    tallies.created.push_back(storedTimeMs(idea.data.find("createdAt")));
  return tallies;
}

}  // namespace

Value summarise(const std::vector<store::Document>& users,
                const std::vector<store::Document>& ideas,
                const std::vector<store::Document>& events, const SummaryClock& clock) {
  auto summary = figures(users, talliesOf(ideas), events, clock);
  auto people = rowPeople(users);
  Value::List rows;
  rows.reserve(ideas.size());
  for (const auto& idea : ideas) rows.push_back(ideaRow(idea, people, clock.now_ms));
  Value::List names;
  for (auto name : kIdeaRowColumns) names.emplace_back(name);
  summary.map()["ideaRowColumns"] = std::move(names);
  summary.map()["ideaRows"] = std::move(rows);
  return summary;
}

Value summaryFigures(const std::vector<store::Document>& users,
                     const std::vector<store::Document>& ideas,
                     const std::vector<store::Document>& events, const SummaryClock& clock) {
  return figures(users, talliesOf(ideas), events, clock);
}

Value summaryFiguresFromStore(store::Store& store, const std::vector<store::Document>& users,
                              const std::vector<store::Document>& events,
                              const SummaryClock& clock) {
  auto collection = store::CollectionPath::parse("ideas");
  IdeaTallies tallies{store.countValues(store::Query{collection}, ideaCountedFields()), {}};
  auto created = store.queryFields(store::Query{collection}, {"createdAt"});
  tallies.created.reserve(created.size());
  for (const auto& idea : created)
    tallies.created.push_back(storedTimeMs(idea.data.find("createdAt")));
  return figures(users, tallies, events, clock);
}

}  // namespace quillmere::admin
