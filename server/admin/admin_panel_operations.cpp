// The admin panel's reads and bulk writes: calculateIdeaHealthMetrics,
// calculateUserMetrics, getUserManagementStats, bulkArchiveIdeas and
// bulkDeleteIdeas. Administrators only.
//
// The bulk writes take the chosen ideas in groups of at most 500; each idea
// succeeds or fails on its own, and the answer says how many succeeded and
// which failed (with the reason), so the panel can keep those selected.
#include <spdlog/spdlog.h>

#include <array>
#include <chrono>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "admin/admin_operations.h"
#include "admin/admin_panel_reads.h"
#include "admin/idea_health.h"
#include "admin/stored_fields.h"
#include "admin/user_metrics.h"
#include "core/ideas/idea_common.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::admin {
namespace {

using namespace core::ops_support;
using store::Value;

// How many ideas one bulk call may name: the largest selection the panel's
// virtualised list makes practical, far below a request's size limit.
constexpr std::size_t kMaxBulkIdeas = 20'000;

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void requireAdministrator(const ops::CallContext& ctx, const std::string& message) {
  requireAccount(ctx.caller);
  loadCallerProfile(ctx);
  if (!ctx.caller.admin) throwDenied(message);
}

// The health classes a page may be filtered to.
constexpr std::array<std::string_view, 5> kHealthFilters{"all", "dead", "struggling", "healthy",
                                                         "high-potential"};
// The largest page of a table the panel reads as it scrolls.
constexpr std::int64_t kMaxPage = 1000;

// Without a limit, every row at once; with one, a page of the chosen class and
// the count of each class.
Value calculateIdeaHealthMetrics(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"healthStatus", "offset", "limit"});
  IdeaHealthPageRequest request;
  request.health_status = args.optionalOneOf("healthStatus", kHealthFilters).value_or("all");
  request.offset = args.optionalInteger("offset", 0, 1'000'000'000).value_or(0);
  request.limit = args.optionalInteger("limit", 1, kMaxPage);
  requireAdministrator(ctx, "Only administrators can view idea health.");
  if (!request.limit) return readIdeaHealth(ctx.store, nowMs());
  return readIdeaHealthPage(ctx.store, nowMs(), request);
}

constexpr std::array<std::string_view, 6> kUserFilters{"all",       "active", "power",
                                                       "abandoned", "banned", "warned"};

// Without a limit, every row at once; with one, a page of the rows the filter
// and search keep.
Value calculateUserMetrics(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"withStats", "filter", "search", "offset", "limit"});
  bool with_stats = args.flag("withStats");
  UserMetricsPageRequest request;
  request.filter = args.optionalOneOf("filter", kUserFilters).value_or("all");
  request.search = args.optionalText("search", 200).value_or("");
  request.offset = args.optionalInteger("offset", 0, 1'000'000'000).value_or(0);
  auto limit = args.optionalInteger("limit", 1, kMaxPage);
  requireAdministrator(ctx, "Only administrators can view user metrics.");
  auto now = nowMs();
  if (limit) {
    request.limit = *limit;
    request.with_stats = with_stats;
    return Value(readUserMetricsPage(ctx.store, now, request));
  }
  auto rows = readUserMetrics(ctx.store, now);
  // The tab shows rows and figures together: one read serves both.
  if (with_stats) rows["stats"] = userManagementStats(rows, now);
  return Value(std::move(rows));
}

Value getUserManagementStats(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {});
  requireAdministrator(ctx, "Only administrators can view user metrics.");
  auto now = nowMs();
  return userManagementStats(readUserMetrics(ctx.store, now), now);
}

struct BulkOutcome {
  std::int64_t succeeded = 0;
  Value::List failed;  // {ideaId, reason}

  void fail(std::string_view id, std::string reason) {
    failed.emplace_back(Value::Map{{"ideaId", std::string(id)}, {"reason", std::move(reason)}});
  }
  Value result() { return Value::Map{{"succeeded", succeeded}, {"failed", std::move(failed)}}; }
};

// The ideas of one group that exist, in order; the missing ones are failed.
std::vector<store::Document> loadGroup(store::Store& store, std::span<const std::string> ids,
                                       BulkOutcome& outcome) {
  std::vector<store::Document> found;
  for (const auto& id : ids) {
    try {
      if (auto idea = findById(store, "ideas", id)) {
        found.push_back(std::move(*idea));
      } else {
        outcome.fail(id, "Idea not found.");
      }
    } catch (const store::StoreError& error) {
      outcome.fail(id, error.what());
    }
  }
  return found;
}

std::vector<std::string> chosenIdeas(const Arguments& args) {
  auto ids = args.idList("ideaIds", kMaxBulkIdeas);
  std::vector<std::string> distinct;
  distinct.reserve(ids.size());
  std::unordered_set<std::string_view> seen;
  for (const auto& id : ids) {
    if (seen.insert(id).second) distinct.push_back(id);
  }
  return distinct;
}

Value bulkArchiveIdeas(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaIds"});
  auto ids = chosenIdeas(args);
  requireAdministrator(ctx, "Only administrators can archive ideas in bulk.");
  BulkOutcome outcome;
  const std::span<const std::string> all(ids);
  for (std::size_t start = 0; start < all.size(); start += store::kMaxBatchWrites) {
    auto group = all.subspan(start, std::min(store::kMaxBatchWrites, all.size() - start));
    std::vector<store::Document> archivable;
    for (auto& idea : loadGroup(ctx.store, group, outcome)) {
      // Drafts stay private to their owner; only published ideas are archived.
      if (textOr(idea.data, "status", core::vocab::IdeaStatus::Active) ==
          core::vocab::IdeaStatus::Draft) {
        outcome.fail(idea.id(), "Drafts cannot be archived.");
      } else {
        archivable.push_back(std::move(idea));
      }
    }
    auto archive = [&](store::WriteBatch& batch, const store::Document& idea) {
      batch.update(idea.path, {store::FieldUpdate("status", core::vocab::IdeaStatus::Archived)});
    };
    store::WriteBatch batch;
    for (const auto& idea : archivable) archive(batch, idea);
    try {
      if (!batch.empty()) ctx.store.commit(batch);
      outcome.succeeded += static_cast<std::int64_t>(archivable.size());
    } catch (const store::StoreError&) {
      // One idea deleted meanwhile fails the group's batch: each on its own then.
      for (const auto& idea : archivable) {
        try {
          store::WriteBatch one;
          archive(one, idea);
          ctx.store.commit(one);
          ++outcome.succeeded;
        } catch (const store::StoreError& error) {
          outcome.fail(idea.id(), error.what());
        }
      }
    }
  }
  return outcome.result();
}

Value bulkDeleteIdeas(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaIds"});
  auto ids = chosenIdeas(args);
  requireAdministrator(ctx, "Only administrators can delete ideas in bulk.");
  BulkOutcome outcome;
  const std::span<const std::string> all(ids);
  for (std::size_t start = 0; start < all.size(); start += store::kMaxBatchWrites) {
    auto group = all.subspan(start, std::min(store::kMaxBatchWrites, all.size() - start));
    for (const auto& idea : loadGroup(ctx.store, group, outcome)) {
      try {
        core::ideas::deleteIdeaWithDependents(ctx.store, idea);
        ++outcome.succeeded;
      } catch (const store::StoreError& error) {
        spdlog::warn("admin: deleting idea {} failed: {}", idea.id(), error.what());
        outcome.fail(idea.id(), error.what());
      }
    }
  }
  return outcome.result();
}

}  // namespace

void addAdminPanelOperations(ops::Operations& ops) {
  ops.add("calculateIdeaHealthMetrics", calculateIdeaHealthMetrics);
  ops.add("calculateUserMetrics", calculateUserMetrics);
  ops.add("getUserManagementStats", getUserManagementStats);
  ops.add("bulkArchiveIdeas", bulkArchiveIdeas);
  ops.add("bulkDeleteIdeas", bulkDeleteIdeas);
}

}  // namespace quillmere::admin
