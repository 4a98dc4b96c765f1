/*
 * Asks the model for monetization models for an idea and turns its JSON answer into a list sorted
 * by suitability. generateMonetizationPathways normalizes the team size and revenue and builds a
 * cache key from them and the idea id. It then hands cachedCall a lambda that builds the prompt
 * with monetizationPrompt, sends it with monetizationSchema, decodes the text and passes the
 * result to monetizationModels. Any std::exception on that path is reported and rethrown as an
 * ops::OperationError whose code depends on whether the message mentions a rate limit.
 */
#include "ai/operations/monetization.h"

#include <algorithm>

#include "ai/ai_call.h"
#include "ai/fields.h"
#include "ai/operations/prompt_lines.h"
#include "platform/ops/operations.h"
#include "platform/store/value_json.h"

namespace quillmere::ai {
namespace {

using store::Value;

// Used for every malformed answer, and as the error text when a caught exception has an empty
// message.
constexpr const char* kFallbackMessage = "Failed to generate monetization pathways.";

}  // namespace

// Target audience is taken from the idea's stored aiReport, so it shows N/A until that member
// holds a targetAudience, and the Domains line is filled from skillsRequired. Unlike the idea
// report prompt, no field here is cut to a length.
std::string monetizationPrompt(const store::Value& idea, double team_size, double current_revenue) {
  const auto* report = idea.isMap() ? idea.find("aiReport") : nullptr;
  auto audience = report ? textOf(*report, "targetAudience") : std::string();
  auto domains = join(textList(idea, "skillsRequired"), ", ");

  PromptLines p(8);
  p.add(
      "As a financial strategist for \"Quillmere,\" analyze this idea and recommend the best "
      "monetization pathways.");
  p.blank().add("**Idea Details:**");
  p.add("Title: \"" + textOf(idea, "title") + "\"");
  p.add("Overview: \"" + textOf(idea, "overview") + "\"");
  p.add("Stage: \"" + textOf(idea, "progressStage") + "\"");
  p.add("Target Audience: \"" + (audience.empty() ? std::string("N/A") : audience) + "\"");
  p.add("Deliverables: \"" + textOf(idea, "deliverables") + "\"");
  p.add("Resources Needed: \"" + textOf(idea, "resourcesNeeded") + "\"");
  // Both numbers go through formatNumber; generateMonetizationPathways has already replaced
  // non-numbers with 0.
  p.add("Team Size: " + formatNumber(team_size));
  p.add("Current Revenue: " + formatNumber(current_revenue));
  p.add("Domains: " + (domains.empty() ? std::string("N/A") : domains));
  p.blank().add("**Requirements:**");
  p.add("- Recommend 5-8 monetization models that could work for this idea");
  p.add("- For each model, provide:");
  p.add("  * Name (e.g., \"SaaS Subscription\", \"Marketplace Commission\")");
  p.add("  * Type (subscription, transaction, advertising, licensing, data, hybrid)");
  p.add("  * Description of how it applies to this idea");
  p.add(
      "  * Suitability score (0-100) based on idea fit, market conditions, and team "
      "capabilities");
  p.add("  * Implementation difficulty (easy, medium, hard)");
  p.add("  * Revenue potential (low, medium, high)");
  p.add("  * Pros (3-4 key advantages)");
  p.add("  * Cons (2-3 key challenges)");
  p.add("  * Real-world examples (2-3 similar companies/products)");
  p.add("  * Implementation steps (3-5 key steps to get started)");
  p.add("  * Estimated setup time (e.g., \"1-2 weeks\", \"1-3 months\")");
  p.add("  * Estimated monthly revenue range (min and max in USD)");
  p.blank().add("**Monetization Model Types to Consider:**");
  p.add("- Subscription (SaaS, DTC subscriptions, membership)");
  p.add("- Transaction-based (Marketplace commission, payment processing fees)");
  p.add("- Advertising (Freemium with ads, sponsored content)");
  p.add("- Licensing (IP licensing, white-label)");
  p.add("- Data monetization (Anonymized data sales, insights)");
  p.add("- Hybrid (Combination of multiple models)");
  p.blank().add("**Focus on:**");
  p.add("- Models that match the idea's nature and target audience");
  p.add("- Realistic revenue potential based on similar ideas/companies");
  p.add("- Implementation feasibility given the team size and resources");
  p.add("- Models that can scale with the idea's growth");
  p.blank().add("Provide your analysis in JSON format with an array of monetization models.");
  return p.finish();
}

// Built once as a function-local static. Each model must carry eight members; examples,
// implementationSteps, estimatedSetupTime and estimatedMonthlyRevenue may be missing, and a
// revenue object, when present, needs both min and max.
const Schema& monetizationSchema() {
  using S = Schema;
  static const Schema schema = S::object(
      {{"models", S::array(S::object(
                      {{"name", S::string()},
                       {"type", S::string()},
                       {"description", S::string()},
                       {"suitabilityScore", S::integer()},
                       {"implementationDifficulty", S::string()},
                       {"revenuePotential", S::string()},
                       {"pros", S::array(S::string())},
                       {"cons", S::array(S::string())},
                       {"examples", S::array(S::string())},
                       {"implementationSteps", S::array(S::string())},
                       {"estimatedSetupTime", S::string()},
                       {"estimatedMonthlyRevenue",
                        S::object({{"min", S::integer()}, {"max", S::integer()}}, {"min", "max"})}},
                      {"name", "type", "description", "suitabilityScore",
                       "implementationDifficulty", "revenuePotential", "pros", "cons"}))}},
      {"models"});
  return schema;
}

// Fails the whole answer with the fallback message when it is not a map, lacks a models list, or
// contains any non-map item, so one bad entry discards all of them. An empty list yields an empty
// result.
store::Value monetizationModels(const store::Value& answer, std::int64_t now_ms) {
  const auto* models = answer.isMap() ? answer.find("models") : nullptr;
  if (!models || !models->isList()) throw AiError(kFallbackMessage);
  std::vector<std::pair<double, Value>> mapped;
  const auto& list = models->list();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& model = list[i];
    if (!model.isMap()) throw AiError(kFallbackMessage);
    // Ids combine the call time and the item's position in the answer before sorting, so at now_ms
    // 5000 the third model gets "model-5000-2".
    Value::Map out{{"id", "model-" + std::to_string(now_ms) + "-" + std::to_string(i)}};
    // Scalar members are copied as given, whatever their type, and become a null Value when
    // absent, so the output always has these keys.
    for (const char* key : {"name", "type", "description", "implementationDifficulty",
                            "revenuePotential", "suitabilityScore"}) {
      const auto* value = model.find(key);
      out[key] = value ? *value : Value();
    }
    // List members default to an empty list when missing or of another type, so readers can
    // iterate them without checks.
    for (const char* key : {"pros", "cons", "examples", "implementationSteps"}) {
      const auto* value = model.find(key);
      out[key] = value && value->isList() ? *value : Value(Value::List{});
    }
    // Optional members are copied only when present. The revenue range must also be a map;
    // otherwise the key is left out.
    if (const auto* setup = model.find("estimatedSetupTime")) out["estimatedSetupTime"] = *setup;
    const auto* range = model.find("estimatedMonthlyRevenue");
    if (range && range->isMap()) out["estimatedMonthlyRevenue"] = *range;
    mapped.emplace_back(numberOf(model, "suitabilityScore"), Value(std::move(out)));
  }
  // Descending by suitability. stable_sort keeps the answer's order among equal scores, so scores
  // 70, 90, 70 come out as 90, then the first 70, then the second.
  std::stable_sort(mapped.begin(), mapped.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  Value::List sorted;
  for (auto& [score, model] : mapped) sorted.push_back(std::move(model));
  return sorted;
}

store::Value generateMonetizationPathways(const AiCall& call, const store::Value& idea,
                                          const store::Value& team_size,
                                          const store::Value& current_revenue) {
  // A missing id, or a non-map idea, puts a null Value into the cache key.
  const Value id = idea.isMap() && idea.find("id") ? *idea.find("id") : Value();
  // Non-numeric inputs become 0 before both the cache key and the prompt, so a string team size
  // and a missing one share the same cache entry.
  const Value team = team_size.isNumber() ? team_size : Value(0);
  const Value revenue = current_revenue.isNumber() ? current_revenue : Value(0);
  // Only the idea id and the two numbers form the key; no other idea field is part of it. The last
  // cachedCall argument is 10 * kMinuteMs.
  const auto key = cacheKey("generateMonetizationPathways",
                            {{"ideaId", &id}, {"teamSize", &team}, {"currentRevenue", &revenue}});
  try {
    return call.gateway->cachedCall(
        call.account, key,
        [&] {
          // JSON output is requested together with monetizationSchema, with a 12000-token output
          // cap and temperature 0.8.
          AiRequest request{
              .operation = "generateMonetizationPathways",
              .input = Value::Map{{"idea", idea}, {"teamSize", team}, {"currentRevenue", revenue}},
              .model = std::string(kModelPro),
              .contents = monetizationPrompt(idea, team.number(), revenue.number()),
              .config = GenerationConfig{.responseMimeType = "application/json",
                                         .responseSchema = monetizationSchema(),
                                         .maxOutputTokens = 12000,
                                         .temperature = 0.8}};
          auto text = call.send(request);
          // An empty reply gets its own message, distinct from the fallback used for undecodable
          // JSON.
          if (text.empty()) throw AiError("AI returned empty response for monetization pathways.");
          Value parsed;
          // Only a store::StoreError from decoding is turned into the fallback message; other
          // exceptions go on to the outer handler.
          try {
            parsed = store::decodeJson(text);
          } catch (const store::StoreError&) {
            throw AiError(kFallbackMessage);
          }
          return monetizationModels(parsed, call.gateway->now());
        },
        10 * kMinuteMs);
  } catch (const std::exception& error) {
    reportError("generateMonetizationPathways", error.what());
    std::string message = error.what();
    auto code = message.find("rate limit") != std::string::npos
                    ? store::ErrorCode::kResourceExhausted
                    : store::ErrorCode::kUnavailable;
    throw ops::OperationError(code, message.empty() ? kFallbackMessage : message);
  }
}

}  // namespace quillmere::ai
