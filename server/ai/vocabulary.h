// The shared vocabulary values the AI operations compare against or list in
// their prompts, taken from the generated vocabulary.
#pragma once

#include <string_view>

#include "core/vocabulary/vocabulary.generated.h"

namespace quillmere::ai::vocabulary {

namespace vocab = core::vocab;

inline constexpr std::string_view kStageIdeaCollection = vocab::IdeaProgressStage::IdeaCollection;
inline constexpr std::string_view kStageTeamBuilding = vocab::IdeaProgressStage::TeamBuilding;
inline constexpr std::string_view kStageResearch = vocab::IdeaProgressStage::Research;
inline constexpr const auto& kStages = vocab::IdeaProgressStage::kAll;
inline constexpr const auto& kDomains = vocab::Domain::kAll;
inline constexpr std::string_view kCategoryResearch = vocab::ResourceCategory::Research;
inline constexpr std::string_view kCategoryResearchData = vocab::ResourceCategory::ResearchData;

// The position of a stage in kStages; -1 for a value outside the list.
inline int stageIndex(std::string_view stage) {
  for (std::size_t i = 0; i < kStages.size(); ++i) {
    if (kStages[i] == stage) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace quillmere::ai::vocabulary
