/*
 * Computes the analytics dashboard's figures from per-field value counts instead of scanning whole
 * documents. ideaCountedFields and userCountedFields say what to count: values, list sizes, or
 * creation and activity times bucketed at the windowBounds instants. Those counts come either from
 * countWhere and countValuesIn over loaded documents (figuresOver) or from tallies passed in with
 * a store (summaryFiguresFromStore). figures then turns them into user, idea, growth, contributor,
 * domain and feature-usage numbers, and anonymous users' counts are subtracted from every user
 * figure. The counted-field lists must stay in the order of the k...Count indexes, since figures
 * reads tallies by position.
 */
#include "admin/analytics_summary.h"

#include <spdlog/spdlog.h>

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
#include "platform/store/store_error.h"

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
                      kOwnerCount = 4, kStatusCount = 5, kConfidentialCount = 6, kInvolvedCount = 7,
                      kCreatedCount = 8;
// Where each field's counts sit in userCountedFields().
constexpr std::size_t kUserCreatedCount = 0, kUserActiveCount = 1;
// Rounds half away from zero to one decimal: 2.46 becomes 24.6, then 25, then 2.5.
double oneDecimal(double value) { return std::round(value * 10.0) / 10.0; }

// Only a stored boolean true counts; a text "true" or a number does not.
bool flag(const Value& record, std::string_view field) {
  const auto* value = record.find(field);
  return value && value->type() == Value::Type::kBool && value->boolean();
}

const std::string* text(const Value& record, std::string_view field) {
  const auto* value = record.find(field);
  return value && value->isString() ? &value->string() : nullptr;
}

// Users last active at or after this instant count as active.
std::int64_t activeSince(const SummaryClock& clock) {
  return clock.now_ms - kActiveWindowDays * kDayMs;
}

// Midnight (UTC) of the day holding `ms`.
std::int64_t utcDayStart(std::int64_t ms) { return ms - (((ms % kDayMs) + kDayMs) % kDayMs); }

// Keeps the leading ten characters of the ISO text, the YYYY-MM-DD date part, always in UTC.
std::string utcDate(std::int64_t ms) {
  return core::ops_support::isoText(store::Timestamp::fromMicros(ms * 1000)).substr(0, 10);
}

// The first instant of the viewer's current month and of the month before.
struct MonthStarts {
  std::int64_t current = 0;
  std::int64_t previous = 0;
};

// Shifts now by the viewer's offset to find their local calendar date, takes the 1st of that month
// and of the month before, then shifts back to UTC. For example, at +60 minutes and 23:30 UTC on a
// month's last day, the local time is already 00:30 on the 1st, so the current month starts at
// 23:00 UTC. year_month arithmetic turns January's previous month into December of the year
// before.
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

// Counts in first-met order so equal counts keep that order when sorted
// stably. Keys are views of the documents' texts (or of literals).
class OrderedCounter {
 public:
  // The first add of a key records its position; later adds only grow the count. Keys are views,
  // so the texts they point at must outlive the counter.
  void add(std::string_view key, std::int64_t by = 1) {
    auto [it, inserted] = index_.try_emplace(key, entries_.size());
    if (inserted) entries_.emplace_back(key, 0);
    entries_[it->second].second += by;
  }
  // Stable sorting keeps first-met order among equal counts, which decides the order of tied top
  // contributors and domains.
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

// Gives a percentage change. For example, 40 last month and 50 this month give 25.0. With no users
// last month, any new ones give 100.0 and none gives 0.0.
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

// The instants (ms) where the windows and the growth series' days begin or
// end, ascending: the bounds of the creation times' range counts.
std::vector<std::int64_t> windowBounds(const SummaryClock& clock) {
  Windows windows{clock.now_ms - 7 * kDayMs, monthStarts(clock)};
  std::vector<std::int64_t> bounds{windows.week_start, windows.month.current,
                                   windows.month.previous};
  for (int k = kGrowthPoints - 1; k >= 0; --k) {
    bounds.push_back(utcDayStart(clock.now_ms - k * kDayMs) + kDayMs);
  }
  std::sort(bounds.begin(), bounds.end());
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
  return bounds;
}

std::vector<store::Timestamp> asTimestamps(const std::vector<std::int64_t>& bounds_ms) {
  std::vector<store::Timestamp> out;
  for (auto ms : bounds_ms) out.push_back(store::Timestamp::fromMicros(ms * 1000));
  return out;
}

// How many of a time field's counted values fall at or after, or before,
// one of the bounds it was counted with: timestamps by their range, other
// values (ISO texts) by their own time; values that are no time count in
// neither.
class TimeTally {
 public:
  // Keeps ranged entries by their range number. Unranged entries go through storedTimeMs, and
  // values that give no time are dropped.
  TimeTally(const std::vector<store::ValueCount>& counts, std::vector<std::int64_t> bounds_ms)
      : bounds_(std::move(bounds_ms)) {
    for (const auto& entry : counts) {
      if (entry.range) {
        ranges_.emplace_back(*entry.range, entry.count);
      } else if (auto at = storedTimeMs(entry.value ? &*entry.value : nullptr)) {
        // Texts are parsed once here, not for every bound asked about.
        times_.emplace_back(*at, entry.count);
      }
    }
  }

  std::int64_t atOrAfter(std::int64_t bound_ms) const { return tally(bound_ms, true); }
  std::int64_t before(std::int64_t bound_ms) const { return tally(bound_ms, false); }

 private:
  // For example, with bounds {10, 20, 30} and bound 20, lower_bound finds index 1, so ranges 2 and
  // 3 are at or after it and ranges 0 and 1 are before. `bound_ms` is expected to be one of the
  // bounds the counts were made with.
  std::int64_t tally(std::int64_t bound_ms, bool after) const {
    // Ranges from `first` on lie at or after the bound.
    auto first = static_cast<std::int64_t>(
        std::lower_bound(bounds_.begin(), bounds_.end(), bound_ms) - bounds_.begin() + 1);
    std::int64_t sum = 0;
    for (const auto& [range, count] : ranges_) {
      if ((range >= first) == after) sum += count;
    }
    for (const auto& [at, count] : times_) {
      if ((at >= bound_ms) == after) sum += count;
    }
    return sum;
  }

  std::vector<std::int64_t> bounds_;
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges_;  // {range, count}
  std::vector<std::pair<std::int64_t, std::int64_t>> times_;   // {ms, count}
};

// Sums every entry, including values that are no time, so an account without a creation time still
// counts toward totalUsers.
std::int64_t totalOf(const std::vector<store::ValueCount>& counts) {
  std::int64_t sum = 0;
  for (const auto& entry : counts) sum += entry.count;
  return sum;
}

// 30 points {date, count}, oldest first: how many creation times fall on or
// before each of the last 30 UTC dates (of those counted, less those of
// `minus`).
Value::List growthSeries(const TimeTally& counted, const TimeTally* minus, std::int64_t now_ms) {
  Value::List points;
  for (int k = kGrowthPoints - 1; k >= 0; --k) {
    auto day = now_ms - k * kDayMs;
    auto end = utcDayStart(day) + kDayMs;
    auto count = counted.before(end) - (minus ? minus->before(end) : 0);
    points.emplace_back(Value::Map{{"date", utcDate(day)}, {"count", count}});
  }
  return points;
}

// A missing stage is not early, so it counts toward ideasInProgress.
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

  // Events without a text eventType, or with any other type, are ignored.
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

// The createdAt entry is bucketed at windowBounds(clock), the same bounds figures rebuilds from
// the same clock.
std::vector<store::CountedField> ideaCountedFields(const SummaryClock& clock) {
  auto value = [](std::string_view field) {
    return store::CountedField{store::FieldPath::parse(field), store::CountKey::kValue, {}};
  };
  auto size = [](std::string_view field) {
    return store::CountedField{store::FieldPath::parse(field), store::CountKey::kListSize, {}};
  };
  // In the order of the k...Count indexes.
  return {value("progressStage"),
          value("detectedDomains"),
          size("executorIds"),
          size("collaboratingIdeaIds"),
          value("icUserId"),
          value("status"),
          value("isConfidential"),
          value("contributorInvolvement"),
          {store::FieldPath::parse("createdAt"), store::CountKey::kTimeRange,
           asTimestamps(windowBounds(clock))}};
}

// lastActiveAt has one bound, the start of the 30-day active window, so its ranges split into
// before it and at or after it.
std::vector<store::CountedField> userCountedFields(const SummaryClock& clock) {
  return {{store::FieldPath::parse("createdAt"), store::CountKey::kTimeRange,
           asTimestamps(windowBounds(clock))},
          {store::FieldPath::parse("lastActiveAt"), store::CountKey::kTimeRange,
           asTimestamps({activeSince(clock)})}};
}

// Counts are built with a value-initialised clock. Users get isAnonymous appended after the two
// userCountedFields entries, so kUserCreatedCount and kUserActiveCount keep their positions.
KeptSummaryCounts::KeptSummaryCounts()
    : users(
          store::CollectionPath::parse("users"),
          [] {
            auto fields = userCountedFields({});
            fields.push_back({store::FieldPath::parse("isAnonymous"), store::CountKey::kValue, {}});
            return fields;
          }()),
      ideas(store::CollectionPath::parse("ideas"), ideaCountedFields({})) {}

// eventType serves single-event documents and `events` serves batches; these are the two fields
// FeatureUsage reads.
const store::FieldSelection& summaryEventFields() {
  static const store::FieldSelection fields{"eventType", "events"};
  return fields;
}

// Timestamps are truncated to milliseconds. A ten-character text (a bare YYYY-MM-DD date) is read
// as midnight UTC, and a text that does not parse gives nullopt.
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

// The display name of a user counted among totalUsers ("" when unnamed);
// nullopt when there is no such user.
using OwnerName = std::function<std::optional<std::string>(const std::string& uid)>;

Value figures(const SummaryTallies& tallies, const OwnerName& ownerName,
              const std::vector<store::Document>& events, const SummaryClock& clock) {
  Windows windows{clock.now_ms - 7 * kDayMs, monthStarts(clock)};
  auto bounds = windowBounds(clock);

  // Users flagged isAnonymous count nowhere: their counts are taken off
  // everyone's.
  const auto& users = tallies.users;
  const auto& guests = tallies.anonymous;
  // Every user figure is the count over all users minus the same count over anonymous users.
  TimeTally user_created(users.at(kUserCreatedCount), bounds);
  TimeTally guest_created(guests.at(kUserCreatedCount), bounds);
  auto newUsersFrom = [&](std::int64_t start) {
    return user_created.atOrAfter(start) - guest_created.atOrAfter(start);
  };
  auto active_since = activeSince(clock);
  auto active_users =
      TimeTally(users.at(kUserActiveCount), {active_since}).atOrAfter(active_since) -
      TimeTally(guests.at(kUserActiveCount), {active_since}).atOrAfter(active_since);
  auto total_users = totalOf(users.at(kUserCreatedCount)) - totalOf(guests.at(kUserCreatedCount));
  auto new_users_month = newUsersFrom(windows.month.current);
  // Last month's new users are those from the previous month's start less this month's. For
  // example, 120 and 50 give 70, and userGrowthRate is (50 − 70) / 70 × 100 ≈ −28.6.
  auto new_users_last_month = newUsersFrom(windows.month.previous) - new_users_month;

  // The ideas' figures come from the counts of each field's values (grouped
  // by the store, or here over the documents).
  const auto& counts = tallies.ideas;
  TimeTally idea_created(counts.at(kCreatedCount), bounds);
  OrderedCounter stages, domains, owners;
  std::int64_t executors = 0, with_teams = 0, collaborations = 0, owned = 0, active_ideas = 0,
               in_progress = 0, confidential = 0, involved = 0, ready = 0, total_ideas = 0;
  auto textOf = [](const store::ValueCount& entry) -> const std::string* {
    return entry.value && entry.value->isString() ? &entry.value->string() : nullptr;
  };
  auto isTrue = [](const store::ValueCount& entry) {
    return entry.value && entry.value->type() == Value::Type::kBool && entry.value->boolean();
  };
  // totalIdeas sums the progressStage counts, and an entry without a text stage is grouped as
  // "Unknown".
  for (const auto& entry : counts.at(kStageCount)) {
    const auto* stage = textOf(entry);
    stages.add(stage ? std::string_view(*stage) : "Unknown", entry.count);
    if (!isEarlyStage(stage)) in_progress += entry.count;
    if (isReadyToScale(stage)) ready += entry.count;
    total_ideas += entry.count;
  }
  // An idea with two domains adds to both, so the mentions can outnumber the ideas, and ideas with
  // no text domain count as "Uncategorized".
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
  // averageTeamSize counts only ideas with executors. For example, teams of 2, 4 and 0 give 6
  // executors over 2 ideas, an average of 3.0.
  for (const auto& entry : counts.at(kTeamCount)) {
    auto team = entry.value ? entry.value->integer() : 0;
    executors += team * entry.count;
    if (team > 0) with_teams += entry.count;
  }
  for (const auto& entry : counts.at(kCollaborationsCount)) {
    if (entry.value && entry.value->integer() > 0) collaborations += entry.count;
  }
  // Owner keys are views of the counted values; ideas with a missing or empty owner are neither
  // owned nor contributors.
  for (const auto& entry : counts.at(kOwnerCount)) {
    const auto* owner = textOf(entry);
    if (!owner || owner->empty()) continue;
    owned += entry.count;
    owners.add(*owner, entry.count);
  }
  // A missing status counts as active, matching the "active" default the rows show.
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

  // A document's own eventType and every event in its `events` list both count.
  FeatureUsage usage;
  for (const auto& document : events) {
    usage.count(document.data);
    const auto* inside = document.data.find("events");
    if (inside && inside->isList()) {
      for (const auto& event : inside->list()) usage.count(event);
    }
  }

  Value::List contributors;
  // Lists the first ten owners by idea count. An owner whose name lookup fails or gives "" is
  // still listed, as "Unknown User".
  for (const auto& [uid, count] : owners.byCountDescending()) {
    if (contributors.size() == kTopContributors) break;
    auto found = ownerName(std::string(uid));
    auto name = found && !found->empty() ? *found : std::string("Unknown User");
    contributors.emplace_back(Value::Map{{"name", name}, {"count", count}});
  }

  std::int64_t domain_mentions = 0;
  auto domain_counts = domains.byCountDescending();
  for (const auto& entry : domain_counts) domain_mentions += entry.second;
  Value::List distribution;
  // Percentages are shares of domain mentions. For example, AI at 3 and Health at 1 give 75% and
  // 25%; with no mentions the list is empty, so there is no division by zero.
  for (const auto& [domain, count] : domain_counts) {
    distribution.emplace_back(Value::Map{
        {"domain", std::string(domain)},
        {"count", count},
        {"percentage", static_cast<double>(count) / static_cast<double>(domain_mentions) * 100.0}});
  }

  // Copied into ideasByStage and moved into stageProgression, so both keys carry the same counts.
  auto stage_map = stages.asMap();
  // Built from an initializer list the map would copy every entry; the rows
  // are moved in afterwards.
  Value::Map summary{
      {"totalUsers", total_users},
      {"activeUsers", active_users},
      {"newUsersThisWeek", newUsersFrom(windows.week_start)},
      {"newUsersThisMonth", new_users_month},
      {"userGrowthRate", growthRate(new_users_last_month, new_users_month)},
      {"totalIdeas", total_ideas},
      {"ideasThisWeek", idea_created.atOrAfter(windows.week_start)},
      {"ideasThisMonth", idea_created.atOrAfter(windows.month.current)},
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
      {"userGrowthOverTime", growthSeries(user_created, &guest_created, clock.now_ms)},
      {"ideaGrowthOverTime", growthSeries(idea_created, nullptr, clock.now_ms)},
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

// The counts of `fields` over the documents `keep` accepts.
template <typename Keep>
store::ValueCounts countWhere(const std::vector<store::Document>& documents,
                              const std::vector<store::CountedField>& fields, Keep keep) {
  // Each document feeds one value per field under that field's index, so the tallies come back in
  // the order of `fields`.
  store::ValueCounter counter(fields);
  for (const auto& document : documents) {
    if (!keep(document)) continue;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      counter.add(document.id(), f, document.data.find(fields[f].field.segments()));
    }
  }
  return counter.take();
}

bool isGuest(const store::Document& user) { return flag(user.data, "isAnonymous"); }

Value figuresOver(const std::vector<store::Document>& users,
                  const std::vector<store::Document>& ideas,
                  const std::vector<store::Document>& events, const SummaryClock& clock) {
  auto user_fields = userCountedFields(clock);
  // User counts are taken twice, over everyone and over guests only, for figures to subtract.
  SummaryTallies tallies{countWhere(users, user_fields, [](const auto&) { return true; }),
                         countWhere(users, user_fields, isGuest),
                         store::countValuesIn(ideas, ideaCountedFields(clock))};
  // Non-guest users by id, as views into `users`, so a guest owner's name lookup gives nullopt.
  std::unordered_map<std::string_view, const Value*> people;
  for (const auto& user : users) {
    if (!isGuest(user)) people.emplace(user.id(), &user.data);
  }
  auto ownerName = [&](const std::string& uid) -> std::optional<std::string> {
    auto found = people.find(uid);
    if (found == people.end()) return std::nullopt;
    const auto* name = text(*found->second, "displayName");
    return name ? *name : std::string();
  };
  return figures(tallies, ownerName, events, clock);
}

}  // namespace

// Returns the figures plus one unpaged row for every idea and the column names, so the result
// grows with the number of ideas.
Value summarise(const std::vector<store::Document>& users,
                const std::vector<store::Document>& ideas,
                const std::vector<store::Document>& events, const SummaryClock& clock) {
  auto summary = figuresOver(users, ideas, events, clock);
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
  return figuresOver(users, ideas, events, clock);
}

// `tallies` must already hold counts in the k...Count order, made with this clock's bounds. Only
// the contributors' names read the store, at most one document read for each listed contributor.
Value summaryFiguresFromStore(store::Store& store, const SummaryTallies& tallies,
                              const std::vector<store::Document>& events,
                              const SummaryClock& clock) {
  auto users = store::CollectionPath::parse("users");
  // Only the top contributors' names are needed: each is read alone.
  auto ownerName = [&](const std::string& uid) -> std::optional<std::string> {
    std::optional<store::DocumentPath> path;
    try {
      // An id that cannot form a document path throws here and is treated as no user.
      path = users.document(uid);
    } catch (const store::StoreError&) {
      return std::nullopt;  // no user can have that id
    }
    std::optional<store::Document> user;
    try {
      // A failed read is logged and treated as no user, so one unreadable contributor shows as
      // "Unknown User" instead of failing the summary.
      user = store.get(*path);
    } catch (const store::StoreError& error) {
      spdlog::warn("analytics: contributor {} unreadable: {}", uid, error.what());
      return std::nullopt;
    }
    if (!user || isGuest(*user)) return std::nullopt;
    const auto* name = text(user->data, "displayName");
    return name ? *name : std::string();
  };
  return figures(tallies, ownerName, events, clock);
}

}  // namespace quillmere::admin
