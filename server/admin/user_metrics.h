// User management figures: one metrics row per `users` document (ideas
// owned, teams joined, last activity, abandoned ideas, moderation status) and
// the product-wide counts over those rows. Computed here in one pass over the
// users and one over the ideas.
//
// Thread-safety: pure functions.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/document.h"
#include "platform/store/field_selection.h"

namespace quillmere::admin {

// The columns of each metrics row, in order; times are milliseconds since
// the epoch (`lastActiveAt` null when unknown).
inline constexpr std::array<std::string_view, 15> kUserMetricsColumns{
    "userId",        "displayName",       "email",
    "role",          "createdAt",         "lastActiveAt",
    "numberOfIdeas", "teamParticipation", "flags",
    "status",        "isAdmin",           "isReturningUser",
    "isPowerUser",   "hasAbandonedIdeas", "abandonedIdeasCount"};

// Owned ideas or ideas joined that make a power user.
inline constexpr std::int64_t kPowerOwner = 3;
inline constexpr std::int64_t kPowerJoiner = 5;

// "banned", "restricted", "warned" or "active", the first that holds.
std::string_view moderationStatus(const store::Value& user);

// The fields userMetricsRows reads of users and of ideas.
struct UserMetricsFields {
  store::FieldSelection users, ideas;
};
const UserMetricsFields& userMetricsFields();

// {columns: kUserMetricsColumns, rows}: one row per user, in the order given.
store::Value::Map userMetricsRows(const std::vector<store::Document>& users,
                                  const std::vector<store::Document>& ideas, std::int64_t now_ms);

struct UserMetricsPageRequest {
  // "all", "active" (moderation status active), "power", "abandoned",
  // "banned" or "warned".
  std::string filter = "all";
  // Kept when the row's name or e-mail holds it (trimmed, ignoring ASCII case).
  std::string search;
  std::int64_t offset = 0;
  std::int64_t limit = 100;
  bool with_stats = false;
};

// One page of userMetricsRows' rows that the filter and search keep, in the
// same order: {columns, rows, total, nextOffset (null after the last), stats
// (userManagementStats over every user, when asked)}. Only the page's rows
// are built.
store::Value::Map userMetricsPage(const std::vector<store::Document>& users,
                                  const std::vector<store::Document>& ideas, std::int64_t now_ms,
                                  const UserMetricsPageRequest& request);

// totalUsers, activeUsers, returningUsers, powerUsers, usersWithAbandonedIdeas,
// bannedUsers, restrictedUsers, warnedUsers over the result of userMetricsRows.
store::Value userManagementStats(const store::Value::Map& metrics, std::int64_t now_ms);

}  // namespace quillmere::admin
