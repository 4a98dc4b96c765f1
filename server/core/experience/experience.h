// Experience points, levels and the Visionary badge. Points are stored on the
// user's profile (`xp`, `level`, `badges`) and change only through
// awardXp, which the server's own operations call inside the transaction of
// the three kinds of earned work (a published idea, a task moved into "done",
// a comment), so the points commit with their cause. No operation lets a
// caller award points directly.
//
// Thread-safety: functions over a Store, which is thread-safe.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/ops_support/side_effects.h"
#include "platform/ops/operations.h"
#include "platform/store/store.h"

namespace quillmere::core::experience {

// Total XP needed to reach `level`: 0 for level 1 or less, else 25 x (L-1) x (L+2).
std::int64_t getXpForLevel(std::int64_t level);

// The profile fields after an award, from the stored ones (missing xp 0,
// level 1, badges empty). Levels only go up, several at once when earned.
struct Progress {
  std::int64_t xp = 0;
  std::int64_t level = 1;
  store::Value::List badges;
};
Progress progressAfterAward(const store::Value& profile, std::int64_t amount, bool check_visionary);

// Adds each award to its user's profile inside `tx`, raising the level and
// adding the Visionary badge when asked; several awards to one user add up.
// Reads every profile before writing any, so it must come after the
// transaction's other reads and before its writes. Awards without an account
// id and users without a profile are skipped (logged), never failing the
// work they belong to.
void awardXp(store::Transaction& tx, const std::vector<ops_support::XpAward>& awards);

// awardXp for one user in a transaction of its own; never throws (a failure is
// logged and dropped).
void awardXpAndCheckBadges(store::Store& store, std::string_view user_id, std::int64_t amount,
                           bool check_visionary_badge = false);

// Makes awardXp the experience effect of `effects`.
void installExperienceAwards(ops_support::SideEffects& effects);

}  // namespace quillmere::core::experience
