/*
 * Computes experience points and levels and writes them onto user profiles. getXpForLevel gives
 * the total points needed for a level, and progressAfterAward turns a stored profile and an award
 * into new xp, level and badges. awardXp sums awards per user, reads every profile, then writes
 * all the results within the caller's transaction. awardXpAndCheckBadges wraps one award in its
 * own transaction and only logs failures, and installExperienceAwards hands awardXp to the
 * side-effects table.
 */
#include "core/experience/experience.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <string>

#include "core/ops_support/side_effects.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::core::experience {
namespace {

using store::Value;

// Integers are read as they are and floating values are truncated toward zero (12.9 gives 12). A
// missing or non-number field gives the fallback.
std::int64_t numberOr(const Value& profile, std::string_view field, std::int64_t fallback) {
  const auto* value = profile.find(field);
  if (!value || !value->isNumber()) return fallback;
  return value->type() == Value::Type::kInt ? value->integer()
                                            : static_cast<std::int64_t>(value->number());
}

}  // namespace

// Sums steps of 100, 150, 200 and so on as n times (first + last) / 2. Level 2 needs 100 and level
// 3 needs 250. The product is always even, so the division is exact.
std::int64_t getXpForLevel(std::int64_t level) {
  if (level <= 1) return 0;
  auto n = level - 1;
  return n * (100 + (100 + (n - 1) * 50)) / 2;
}

Progress progressAfterAward(const Value& profile, std::int64_t amount, bool check_visionary) {
  Progress progress;
  progress.xp = numberOr(profile, "xp", 0) + amount;
  progress.level = numberOr(profile, "level", 1);
  if (const auto* badges = profile.find("badges"); badges && badges->isList()) {
    progress.badges = badges->list();
  }
  while (progress.xp >= getXpForLevel(progress.level + 1)) ++progress.level;
  // Visionary is added only when no equal Value is already in the list, so it is never duplicated.
  if (check_visionary) {
    Value visionary(vocab::BadgeType::Visionary);
    if (std::find(progress.badges.begin(), progress.badges.end(), visionary) ==
        progress.badges.end()) {
      progress.badges.push_back(std::move(visionary));
    }
  }
  return progress;
}

void awardXp(store::Transaction& tx, const std::vector<ops_support::XpAward>& awards) {
  // Several awards to one user (a task's repeated assignee, say) add up.
  struct Total {
    std::int64_t amount = 0;
    bool visionary = false;
  };
  // A std::map, so users are handled in id order and each user's awards are merged into one total.
  std::map<std::string, Total> totals;
  for (const auto& award : awards) {
    // Awards with no user id are dropped before any read.
    if (award.userId.empty()) continue;
    auto& total = totals[award.userId];
    total.amount += award.amount;
    total.visionary = total.visionary || award.checkVisionary;
  }
  // Results are collected first, so every tx.get runs before any tx.update.
  std::vector<std::pair<store::DocumentPath, Progress>> writes;
  for (const auto& [user_id, total] : totals) {
    auto path = store::CollectionPath::parse("users").document(user_id);
    auto profile = tx.get(path);
    if (!profile) {
      spdlog::warn("experience: no profile for {}; points not awarded", user_id);
      continue;
    }
    writes.emplace_back(path, progressAfterAward(profile->data, total.amount, total.visionary));
  }
  for (auto& [path, progress] : writes) {
    // Writes absolute values computed from the profile read in this same transaction, not
    // increments. Badges is replaced whole.
    tx.update(path,
              {store::FieldUpdate("xp", progress.xp), store::FieldUpdate("level", progress.level),
               store::FieldUpdate("badges", std::move(progress.badges))});
  }
}

void awardXpAndCheckBadges(store::Store& store, std::string_view user_id, std::int64_t amount,
                           bool check_visionary_badge) {
  // An empty id returns before any transaction is opened.
  if (user_id.empty()) return;
  try {
    store.runTransaction([&](store::Transaction& tx) {
      awardXp(tx, {ops_support::XpAward{std::string(user_id), static_cast<int>(amount),
                                        check_visionary_badge}});
    });
  } catch (const std::exception& error) {
    spdlog::warn("experience: awarding points to {} failed: {}", user_id, error.what());
  }
}

// Makes awardXp the experience effect that other operations call.
void installExperienceAwards(ops_support::SideEffects& effects) { effects.awardXp = awardXp; }

}  // namespace quillmere::core::experience
