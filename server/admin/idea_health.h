// Idea health (`calculateIdeaHealthMetrics`): every idea classified as dead,
// struggling, healthy or high-potential from the days since anything happened
// on it and the size of its team, with the executors still onboarding.
// Computed here from the documents so the interface receives one compact row
// per idea, never the records themselves.
//
// Thread-safety: pure functions.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/store/document.h"
#include "platform/store/field_selection.h"

namespace quillmere::admin {

// The columns of each health row, in order; times are milliseconds since the
// epoch (null when the idea has no date).
inline constexpr std::array<std::string_view, 15> kIdeaHealthColumns{"ideaId",
                                                                     "title",
                                                                     "healthStatus",
                                                                     "lastActiveDate",
                                                                     "daysSinceLastActivity",
                                                                     "teamActivityLevel",
                                                                     "numberOfExecutors",
                                                                     "uncompletedOnboardingSteps",
                                                                     "researchLabActivity",
                                                                     "publicSquareEngagement",
                                                                     "filesUploaded",
                                                                     "teamSize",
                                                                     "progressStage",
                                                                     "domain",
                                                                     "creatorName"};

// Days standing in for "never active".
inline constexpr std::int64_t kNeverActiveDays = 999;

// 8 within a day, 5 within three, 3 within a week, else 0.
int teamActivityLevel(std::int64_t days_since_activity);

// "dead", "struggling", "healthy" or "high-potential".
std::string_view healthStatus(std::int64_t days_since_activity, std::size_t executors);

// Whole days (rounded down) from `then_ms` to `now_ms`.
std::int64_t wholeDaysBetween(std::int64_t then_ms, std::int64_t now_ms);

// The fields ideaHealthRows reads of ideas and of users.
struct IdeaHealthFields {
  store::FieldSelection ideas, users;
};
const IdeaHealthFields& ideaHealthFields();

// {columns: kIdeaHealthColumns, rows}: one row per idea (whatever its status), dead first, then
// struggling, healthy and high-potential; within a status the longest idle first. `research_visits`
// counts research-lab visits per idea id.
store::Value ideaHealthRows(const std::vector<store::Document>& ideas,
                            const std::vector<store::Document>& users,
                            const std::unordered_map<std::string, std::int64_t>& research_visits,
                            std::int64_t now_ms);

struct IdeaHealthPageRequest {
  std::string health_status = "all";  // "all" or one class
  std::int64_t offset = 0;
  std::optional<std::int64_t> limit;  // every row from `offset` when absent
};

// One page of ideaHealthRows' rows of the requested class, in the same order:
// {columns, rows, total (rows of that class), nextOffset (null after the
// last), counts {all, dead, struggling, healthy, high-potential}}. Only the
// page's rows are built.
store::Value ideaHealthPage(const std::vector<store::Document>& ideas,
                            const std::vector<store::Document>& users,
                            const std::unordered_map<std::string, std::int64_t>& research_visits,
                            std::int64_t now_ms, const IdeaHealthPageRequest& request);

}  // namespace quillmere::admin
