// The moderation operations administrators call from the user management
// tab: banUser, unbanUser, warnUser, restrictUser, unrestrictUser, deleteUser
// and the one-off backfillLastActiveAt repair.
//
// A ban ends the account's sessions at once (its live connections drop to a
// signed-out visitor's) and every later sign-in is refused; restrictions are
// enforced where the covered writes are made (requireNotRestricted). No
// administrator can ban, restrict or delete their own account or the last
// administrator, so the panel can never lock everyone out.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>

#include "admin/admin_operations.h"
#include "admin/analytics_summary.h"
#include "admin/stored_fields.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "core/ops_support/batched_delete.h"
#include "core/ops_support/side_effects.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::admin {
namespace {

using namespace core::ops_support;
using store::FieldTransform;
using store::FieldUpdate;
using store::Value;

// Length bounds passed to the argument reader for the ban reason and for the warning message.
constexpr std::size_t kMaxReason = 1000;
constexpr std::size_t kMaxWarning = 2000;
constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

// Wall-clock milliseconds since the epoch; used only by backfillLastActiveAt.
std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The caller's profile is loaded before the admin flag is tested, and a caller without that flag
// is refused.
void requireAdministrator(const ops::CallContext& ctx) {
  requireAccount(ctx.caller);
  loadCallerProfile(ctx);
  if (!ctx.caller.admin) throwDenied("Only administrators can manage users.");
}

// Throws not found when no user document has the id; otherwise moves the found document out of the
// optional.
store::Document loadTarget(const ops::CallContext& ctx, const std::string& uid) {
  auto user = findUser(ctx.store, uid);
  if (!user) throwNotFound("User not found.");
  return std::move(*user);
}

// Refuses acting on oneself, and on the only administrator left.
void requireNotSelfOrLastAdmin(const ops::CallContext& ctx, const store::Document& target,
                               std::string_view action) {
  // The self check comes first, so an administrator acting on their own account gets the self
  // message rather than the last-administrator one.
  if (target.id() == ctx.caller.uid) {
    throwDenied("You cannot " + std::string(action) + " your own account.");
  }
  // Targets that are not administrators skip the query.
  if (!flag(target.data, "isAdmin")) return;
  // At most two administrators are fetched. Finding only one (the target itself) refuses the
  // action, while finding two proves that another administrator remains.
  auto admins = ctx.store.query(store::Query{store::CollectionPath::parse("users")}
                                    .where("isAdmin", store::FilterOp::kEqual, true)
                                    .limitTo(2));
  if (admins.size() < 2) {
    throwDenied("You cannot " + std::string(action) + " the last administrator.");
  }
}

// Writes the field updates and the transforms to the one document in a single batch commit.
void update(const ops::CallContext& ctx, const store::Document& target,
            std::vector<FieldUpdate> fields, std::vector<FieldTransform> transforms = {}) {
  store::WriteBatch batch;
  batch.update(target.path, std::move(fields), std::move(transforms));
  ctx.store.commit(batch);
}

Value banUser(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"userId", "reason"});
  auto uid = args.id("userId");
  auto reason = args.optionalText("reason", kMaxReason).value_or("");
  requireAdministrator(ctx);
  auto target = loadTarget(ctx, uid);
  requireNotSelfOrLastAdmin(ctx, target, "ban");
  update(ctx, target,
         {FieldUpdate("isBanned", true),
          FieldUpdate("banReason", reason.empty() ? "No reason provided" : reason)},
         {FieldTransform::serverTimestamp("bannedAt")});
  // After the flag is stored, so a sign-in racing the ban finds it set.
  ctx.effects.endSessions(uid);
  spdlog::info("admin: {} banned {}", ctx.caller.uid, uid);
  return Value();
}

// There is no self or last-administrator check here, because lifting a ban cannot lock anyone out.
// The reason and ban time are set to null rather than removed.
Value unbanUser(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"userId"});
  auto uid = args.id("userId");
  requireAdministrator(ctx);
  auto target = loadTarget(ctx, uid);
  update(ctx, target,
         {FieldUpdate("isBanned", false), FieldUpdate("banReason", Value()),
          FieldUpdate("bannedAt", Value())});
  spdlog::info("admin: {} unbanned {}", ctx.caller.uid, uid);
  return Value();
}

Value warnUser(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"userId", "message"});
  auto uid = args.id("userId");
  auto message = args.text("message", kMaxWarning);
  requireAdministrator(ctx);
  auto target = loadTarget(ctx, uid);
  // The time is read here and stored inside the warning entry. moderationStatus treats any
  // non-empty warnings list as "warned".
  auto when = store::Timestamp::now();
  // An array union rather than read-and-rewrite: two warnings given at the
  // same moment both stay.
  update(ctx, target, {},
         {FieldTransform::arrayUnion("warnings",
                                     {Value::Map{{"message", message}, {"timestamp", when}}})});
  // Sent only after the warning is committed. The user sees the administrator's text behind a
  // fixed prefix, with a link to the root page.
  runSideEffect("warning notification", [&] {
    ctx.effects.addNotification(
        ctx, NotificationRequest{.userId = uid,
                                 .actorId = ctx.caller.uid,
                                 .type = std::string(core::vocab::NotificationType::AccountWarning),
                                 .message = "⚠️ Warning from an administrator: " + message,
                                 .link = "/"});
  });
  return Value();
}

Value restrictUser(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"userId", "restrictions"});
  auto uid = args.id("userId");
  Value::List actions;
  const auto* given = args.find("restrictions");
  // A missing restrictions argument, a non-list, or an empty list is refused before anything is
  // read from the store.
  if (!given || !given->isList() || given->list().empty()) {
    throwInvalid("Name at least one action to restrict.");
  }
  // Every entry must be text equal to one of UserRestriction::kAll, or the whole call fails.
  // Duplicates are dropped and first-seen order is kept, so [x, y, x] is stored as [x, y].
  for (const auto& action : given->list()) {
    bool known = false;
    for (auto value : core::vocab::UserRestriction::kAll) {
      known = known || (action.isString() && action.string() == value);
    }
    if (!known) throwInvalid("Unknown restriction.");
    if (std::find(actions.begin(), actions.end(), action) == actions.end()) {
      actions.push_back(action);
    }
  }
  requireAdministrator(ctx);
  auto target = loadTarget(ctx, uid);
  requireNotSelfOrLastAdmin(ctx, target, "restrict");
  // The list replaces any earlier restrictions instead of merging with them.
  update(ctx, target,
         {FieldUpdate("isRestricted", true), FieldUpdate("restrictions", std::move(actions))},
         {FieldTransform::serverTimestamp("restrictedAt")});
  return Value();
}

Value unrestrictUser(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"userId"});
  auto uid = args.id("userId");
  requireAdministrator(ctx);
  auto target = loadTarget(ctx, uid);
  // The list is cleared to an empty list rather than null. As with unbanning, there is no self or
  // last-administrator check.
  update(ctx, target,
         {FieldUpdate("isRestricted", false), FieldUpdate("restrictions", Value::List{}),
          FieldUpdate("restrictedAt", Value())});
  return Value();
}

// Takes `uid` off every team it joined: the executor, editor and strategist
// lists, so no team counts a member who no longer exists.
void leaveEveryTeam(store::Store& store, const std::string& uid) {
  // Only ideas whose executorIds contain the uid are found; the editor and strategist removals
  // apply to those ideas.
  auto joined = store.query(store::Query{store::CollectionPath::parse("ideas")}.where(
      "executorIds", store::FilterOp::kArrayContains, uid));
  // Writes are committed in chunks of at most kMaxBatchWrites. Each chunk commits on its own, so a
  // failure leaves the earlier chunks applied.
  for (std::size_t start = 0; start < joined.size(); start += store::kMaxBatchWrites) {
    store::WriteBatch batch;
    auto end = std::min(joined.size(), start + store::kMaxBatchWrites);
    for (auto i = start; i < end; ++i) {
      batch.update(joined[i].path, {},
                   {FieldTransform::arrayRemove("executorIds", {uid}),
                    FieldTransform::arrayRemove("editorIds", {uid}),
                    FieldTransform::arrayRemove("strategistIds", {uid})});
    }
    store.commit(batch);
  }
}

Value deleteUser(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"userId"});
  auto uid = args.id("userId");
  requireAdministrator(ctx);
  auto target = loadTarget(ctx, uid);
  requireNotSelfOrLastAdmin(ctx, target, "delete");
  // Sign-in first: from here on the account can neither act nor come back.
  ctx.effects.removeSignIn(uid);
  // Team memberships and notifications are cleared before the user document, which goes last in
  // its own batch.
  leaveEveryTeam(ctx.store, uid);
  auto notifications = store::Query{store::CollectionPath::parse("notifications")}.where(
      "userId", store::FilterOp::kEqual, uid);
  deleteQueryResults(ctx.store, notifications);
  store::WriteBatch batch;
  batch.remove(target.path);
  ctx.store.commit(batch);
  spdlog::info("admin: {} deleted user {}", ctx.caller.uid, uid);
  return Value();
}

Value backfillLastActiveAt(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {});
  requireAdministrator(ctx);
  auto now = nowMs();
  std::int64_t updated = 0, errors = 0;
  auto users = ctx.store.query(store::Query{store::CollectionPath::parse("users")});
  std::vector<std::pair<store::DocumentPath, Value>> pending;
  for (const auto& user : users) {
    // Only users whose lastActiveAt is missing or null are written; existing values are left
    // unchanged.
    if (const auto* last = user.data.find("lastActiveAt"); last && !last->isNull()) continue;
    auto created = storedTimeMs(user.data.find("createdAt"));
    // A creation time older than 30 days is kept; a recent or missing one is replaced by now. With
    // now at day 100, a user created on day 50 gets day 50, while one created on day 80 gets day
    // 100.
    auto stamp = !created || *created >= now - 30 * kDayMs ? now : *created;
    // Milliseconds are multiplied by 1000 because the timestamp is built from microseconds.
    pending.emplace_back(user.path, store::Timestamp::fromMicros(stamp * 1000));
  }
  for (std::size_t start = 0; start < pending.size(); start += store::kMaxBatchWrites) {
    auto end = std::min(pending.size(), start + store::kMaxBatchWrites);
    store::WriteBatch batch;
    for (auto i = start; i < end; ++i) {
      batch.update(pending[i].first, {FieldUpdate("lastActiveAt", pending[i].second)});
    }
    try {
      ctx.store.commit(batch);
      // A committed chunk adds its full size to the updated count.
      updated += static_cast<std::int64_t>(end - start);
    } catch (const store::StoreError& error) {
      // A user deleted meanwhile fails its whole batch: retry one by one.
      for (auto i = start; i < end; ++i) {
        try {
          store::WriteBatch one;
          one.update(pending[i].first, {FieldUpdate("lastActiveAt", pending[i].second)});
          ctx.store.commit(one);
          ++updated;
        } catch (const store::StoreError& failed) {
          spdlog::warn("admin: backfilling lastActiveAt of {} failed: {}", pending[i].first.id(),
                       failed.what());
          // Each user who still fails on its own is logged and counted, and the result reports
          // both totals.
          ++errors;
        }
      }
    }
  }
  return Value::Map{{"updated", updated}, {"errors", errors}};
}

}  // namespace

// Registers each operation under the name the client calls it by.
void addUserModerationOperations(ops::Operations& ops) {
  ops.add("banUser", banUser);
  ops.add("unbanUser", unbanUser);
  ops.add("warnUser", warnUser);
  ops.add("restrictUser", restrictUser);
  ops.add("unrestrictUser", unrestrictUser);
  ops.add("deleteUser", deleteUser);
  ops.add("backfillLastActiveAt", backfillLastActiveAt);
}

}  // namespace quillmere::admin
