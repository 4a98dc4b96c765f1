#include "core/experience/experience.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

#include "core/ops_support/side_effects.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::core::experience {
namespace {

using store::Value;

std::int64_t numberOr(const Value& profile, std::string_view field, std::int64_t fallback) {
  const auto* value = profile.find(field);
  if (!value || !value->isNumber()) return fallback;
  return value->type() == Value::Type::kInt ? value->integer()
                                            : static_cast<std::int64_t>(value->number());
}

}  // namespace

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
  if (check_visionary) {
    Value visionary(vocab::BadgeType::Visionary);
    if (std::find(progress.badges.begin(), progress.badges.end(), visionary) ==
        progress.badges.end()) {
      progress.badges.push_back(std::move(visionary));
    }
  }
  return progress;
}

void awardXpAndCheckBadges(store::Store& store, std::string_view user_id, std::int64_t amount,
                           bool check_visionary_badge) {
  if (user_id.empty()) return;
  try {
    auto path = store::CollectionPath::parse("users").document(user_id);
    store.runTransaction([&](store::Transaction& tx) {
      auto profile = tx.get(path);
      if (!profile) throw std::runtime_error("User document does not exist!");
      auto progress = progressAfterAward(profile->data, amount, check_visionary_badge);
      tx.update(path,
                {store::FieldUpdate("xp", progress.xp), store::FieldUpdate("level", progress.level),
                 store::FieldUpdate("badges", std::move(progress.badges))});
    });
  } catch (const std::exception& error) {
    spdlog::warn("experience: awarding points to {} failed: {}", user_id, error.what());
  }
}

void installExperienceAwards(ops_support::SideEffects& effects) {
  effects.awardXpAndCheckBadges = [](const ops::CallContext& ctx,
                                     const ops_support::XpAward& award) {
    awardXpAndCheckBadges(ctx.store, award.userId, award.amount, award.checkVisionary);
  };
}

}  // namespace quillmere::core::experience
