// getComprehensiveAnalytics: counts every user and idea (kept in memory
// between calls) and reads the newest 1,000 usage-event documents, and
// answers the summary's figures
// (analytics_summary.h). getAnalyticsIdeaRows: one page of the ideas table
// (analytics_idea_rows.h). Administrators only.
#include <spdlog/spdlog.h>

#include <array>
#include <chrono>
#include <future>
#include <memory>
#include <tuple>
#include <utility>

#include "admin/admin_operations.h"
#include "admin/analytics_idea_rows.h"
#include "admin/analytics_summary.h"
#include "admin/stored_fields.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"

namespace quillmere::admin {
namespace {

using namespace core::ops_support;
using store::Value;

// Cap on event documents read per summary; both the ordered and the fallback query use it, so at
// most 1,000 events are counted.
constexpr std::int64_t kNewestEvents = 1000;
// The widest offsets in use (UTC-12 to UTC+14).
constexpr std::int64_t kMaxOffsetMinutes = 14 * 60;

// Reads up to kNewestEvents event documents, only the fields summaryEventFields names. If ordering
// by createdAt fails, it logs and retries with no order, so the documents counted are then any
// 1,000 rather than the newest; if that fails too it returns an empty list and the summary counts
// no events instead of failing.
std::vector<store::Document> newestEvents(store::Store& store) {
  auto events = store::CollectionPath::parse("analytics_events");
  const auto& fields = summaryEventFields();
  try {
    return store.queryFields(store::Query{events}
                                 .orderBy("createdAt", store::Direction::kDescending)
                                 .limitTo(kNewestEvents),
                             fields);
  } catch (const store::StoreError& error) {
    spdlog::warn("analytics: newest events unreadable ({}), reading any", error.what());
  }
  try {
    return store.queryFields(store::Query{events}.limitTo(kNewestEvents), fields);
  } catch (const store::StoreError& error) {
    spdlog::warn("analytics: events unreadable, counting none: {}", error.what());
    return {};
  }
}

Value getComprehensiveAnalytics(KeptSummaryCounts& kept, const ops::CallContext& ctx,
                                const Value& data) {
  Arguments args(data, {"utcOffsetMinutes"});
  // Bounded to -840..840 minutes, UTC-14:00 to UTC+14:00, which takes in every offset from UTC-12
  // to UTC+14.
  auto offset = args.optionalInteger("utcOffsetMinutes", -kMaxOffsetMinutes, kMaxOffsetMinutes);
  requireSignedIn(ctx.caller);
  // The admin flag is checked only after loadCallerProfile; the arguments are parsed before either
  // check.
  loadCallerProfile(ctx);
  if (!ctx.caller.admin) throwDenied("Only administrators can view analytics.");

  SummaryClock clock;
  clock.now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
  // An absent offset means UTC, so "this month" then starts at UTC midnight.
  clock.utc_offset_minutes = offset.value_or(0);
  // Passing the server's kept counts lets repeated calls count from memory instead of scanning
  // users and ideas again.
  return readAndSummarise(ctx.store, clock, &kept);
}

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

Value getAnalyticsIdeaRows(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"sortBy", "direction", "search", "stage", "status", "offset", "limit"});
  IdeaRowsRequest request;
  if (auto sort = args.optionalOneOf("sortBy", kIdeaRowSortColumns)) request.sort_by = *sort;
  static constexpr std::array<std::string_view, 2> kDirections{"asc", "desc"};
  if (auto direction = args.optionalOneOf("direction", kDirections)) {
    request.descending = *direction == "desc";
  }
  // Defaults: no search text, every stage and status, the first row and 100 rows per page; limit
  // is capped at kMaxIdeaRowsPage and offset at one billion.
  request.search = args.optionalText("search", 200).value_or("");
  request.stage = args.optionalText("stage", 200).value_or("all");
  request.status = args.optionalText("status", 200).value_or("all");
  request.offset = args.optionalInteger("offset", 0, 1'000'000'000).value_or(0);
  request.limit = args.optionalInteger("limit", 1, kMaxIdeaRowsPage).value_or(100);
  requireSignedIn(ctx.caller);
  loadCallerProfile(ctx);
  if (!ctx.caller.admin) throwDenied("Only administrators can view analytics.");
  try {
    return readIdeaRowsPage(ctx.store, request, nowMs());
  } catch (const store::StoreError& error) {
    std::string reason = error.what();
    throw ops::OperationError(
        error.code(), "Failed to fetch ideas: " + (reason.empty() ? "Unknown error" : reason));
  }
}

}  // namespace

store::Value readAndSummarise(store::Store& store, const SummaryClock& clock,
                              KeptSummaryCounts* kept) {
  // Counts from the kept in-memory counts when the caller supplied them, otherwise scans the
  // collection in the store.
  auto count = [&store](store::KeptCounts* from, const store::Query& query,
                        const std::vector<store::CountedField>& fields) {
    return from ? from->count(store, query, fields) : store.countValues(query, fields);
  };
  auto* kept_users = kept ? &kept->users : nullptr;
  auto* kept_ideas = kept ? &kept->ideas : nullptr;
  auto user_fields = userCountedFields(clock);
  // The users are counted beside the ideas: each count is a scan of its
  // own collection, which the store can run on another connection (and
  // core) at the same time.
  auto user_counts = std::async(std::launch::async, [&count, kept_users, &user_fields] {
    std::pair<store::ValueCounts, store::ValueCounts> counts{
        store::ValueCounts(user_fields.size()), store::ValueCounts(user_fields.size())};
    try {
      auto users = store::CollectionPath::parse("users");
      auto all = count(kept_users, store::Query{users}, user_fields);
      counts.second =
          count(kept_users, store::Query{users}.where("isAnonymous", store::FilterOp::kEqual, true),
                user_fields);
      counts.first = std::move(all);
    } catch (const store::StoreError& error) {
      // Either count failing resets both to empty counts sized to user_fields, so the users count
      // as none rather than half-counted.
      spdlog::error("analytics: users unreadable, counting none: {}", error.what());
      counts = {store::ValueCounts(user_fields.size()), store::ValueCounts(user_fields.size())};
    }
    return counts;
  });
  SummaryTallies tallies;
  // Events are read on this thread while the users are counted in the background.
  auto events = newestEvents(store);
  // Of the three reads, only the ideas count fails the whole call.
  try {
    tallies.ideas = count(kept_ideas, store::Query{store::CollectionPath::parse("ideas")},
                          ideaCountedFields(clock));
  } catch (const store::StoreError& error) {
    std::string reason = error.what();
    throw ops::OperationError(
        error.code(), "Failed to fetch ideas: " + (reason.empty() ? "Unknown error" : reason));
  }
  // Waits for the users task; any exception other than StoreError thrown inside it is rethrown
  // here.
  std::tie(tallies.users, tallies.anonymous) = user_counts.get();
  return summaryFiguresFromStore(store, tallies, events, clock);
}

void addAnalyticsSummaryOperations(ops::Operations& ops) {
  // One per server, so that summaries asked again count what is kept.
  auto kept = std::make_shared<KeptSummaryCounts>();
  ops.add("getComprehensiveAnalytics", [kept](const ops::CallContext& ctx, const Value& data) {
    return getComprehensiveAnalytics(*kept, ctx, data);
  });
  ops.add("getAnalyticsIdeaRows", getAnalyticsIdeaRows);
}

}  // namespace quillmere::admin
