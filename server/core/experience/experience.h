// Experience points, levels and the Visionary badge. Points are stored on the
// user's profile (`xp`, `level`, `badges`) and change only through
// awardXpAndCheckBadges, which the server's own operations call for the
// three kinds of earned work (a published idea, a task moved into "done", a
// comment). No operation lets a caller award points directly.
//
// Thread-safety: functions over a Store, which is thread-safe.
#pragma once

#include <cstdint>
#include <string_view>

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

// Adds `amount` XP to the user in one transaction, raising the level and
// adding the Visionary badge when asked. Never throws: a failure (such as a
// missing profile, "User document does not exist!") is logged and dropped.
// Does nothing without an account id.
void awardXpAndCheckBadges(store::Store& store, std::string_view user_id, std::int64_t amount,
                           bool check_visionary_badge = false);

// Makes awardXpAndCheckBadges the experience side effect of `effects`.
void installExperienceAwards(ops_support::SideEffects& effects);

}  // namespace quillmere::core::experience
