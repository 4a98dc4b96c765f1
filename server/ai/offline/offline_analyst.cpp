/*
 * Routes an AiRequest to the offline answer for its operation name and returns what a model would:
 * JSON text from store::encodeJson for the structured operations, and plain text for the summary
 * and the guide answer. The research sweep and any unrecognised operation throw AiError instead of
 * answering.
 */
#include "ai/offline/offline_analyst.h"

#include "ai/offline/offline_answers.h"
#include "ai/offline/offline_report.h"
#include "platform/store/value_json.h"

namespace quillmere::ai {

std::string OfflineAnalyst::generate(const AiRequest& request) {
  const auto& input = request.input;
  const auto& op = request.operation;
  // Copies the named member of the input map, or gives an empty Value when the input is not a map
  // or lacks the key, so each builder below receives absent fields uniformly.
  auto member = [&](std::string_view key) {
    const auto* value = input.isMap() ? input.find(key) : nullptr;
    return value ? *value : store::Value();
  };
  if (op == "generateIdeaReport") {
    // Only a stored boolean true marks a re-run; a missing flag, false or a value of any other
    // type counts as a first run.
    auto flag = member("isRegeneration");
    return store::encodeJson(
        offline::offlineIdeaReport(member("ideaData"), flag == store::Value(true)));
  }
  if (op == "findSimilarIdea") return store::encodeJson(offline::offlineSimilarity(input));
  if (op == "generateTasksFromRoadmapStep") return store::encodeJson(offline::offlineTasks(input));
  if (op == "generateResourceSuggestions") {
    return store::encodeJson(offline::offlineSuggestions(input));
  }
  if (op == "summarizeResourceContent") return offline::offlineSummary(input);
  if (op == "generateMonetizationPathways") {
    return store::encodeJson(offline::offlineMonetization(input));
  }
  if (op == "getChatbotResponse") return offline::offlineGuideAnswer(input);
  if (op == "runResearchSweep") throw AiError(kOfflineSweepMessage);
  throw AiError("The offline analyst does not know the operation \"" + op + "\".");
}

}  // namespace quillmere::ai
