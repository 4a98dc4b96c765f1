/*
 * Builds the full offline idea report from the idea record alone: a fixed rubric scores six
 * criteria out of ten, and the template of the idea's leading domain family fills the MVP,
 * roadmap, blueprint, skills, tools and risks. detectDomains and familyOf pick the family once,
 * and familyTemplate supplies every domain-dependent text, so the same idea always yields the same
 * report. The anonymous-namespace helpers collect score reasons, split free text into items and
 * pick sentences, while formatRupees renders the budget range.
 */
#include "ai/offline/offline_report.h"

#include <algorithm>

#include "ai/fields.h"
#include "ai/offline/domain_profiles.h"
#include "ai/offline/text_analysis.h"
#include "ai/vocabulary.h"

namespace quillmere::ai::offline {
namespace {

using store::Value;

// Named in aiComment so the report states where it came from.
constexpr std::string_view kSignature = "Quillmere's offline analyst";

// A rubric score with its reasons: add() raises value only when the condition holds and appends ",
// +N reason" to why, which starts with the base, so a description reads "base 4, +1 for named
// resources".
struct Score {
  int value = 0;
  std::string why;
  void add(bool condition, int points, std::string_view reason) {
    if (!condition) return;
    value += points;
    why += ", +" + std::to_string(points) + " " + std::string(reason);
  }
};

Value strings(const std::vector<std::string>& items) {
  Value::List out;
  for (const auto& item : items) out.emplace_back(item);
  return out;
}

// Returns a copy of the first item, or the fallback when the list is empty.
std::string firstOr(const std::vector<std::string>& items, std::string fallback) {
  return items.empty() ? fallback : items.front();
}

// The sentence of the overview that mentions any of the words, if one does.
std::string sentenceAbout(const std::vector<std::string>& all,
                          std::initializer_list<std::string_view> any) {
  // Sentences are tested in overview order and the first with a whole-word match wins; the empty
  // result tells the caller to use its own fallback text.
  for (const auto& sentence : all) {
    if (mentionsAny(words(sentence), any)) return sentence;
  }
  return {};
}

// Splits free text into items at newlines, commas and semicolons, trimming leading spaces, tabs,
// dashes, asterisks and bullets and trailing spaces and full stops; items under three characters
// are dropped and the rest cut to 80, so "App, web dashboard; - API docs." gives App, web
// dashboard and API docs.
std::vector<std::string> splitItems(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  auto flush = [&] {
    auto begin = current.find_first_not_of(" \t-*•");
    if (begin != std::string::npos) {
      auto item = current.substr(begin);
      while (!item.empty() && (item.back() == ' ' || item.back() == '.')) item.pop_back();
      if (item.size() >= 3) out.push_back(firstCharacters(item, 80));
    }
    current.clear();
  };
  for (char c : text) {
    if (c == '\n' || c == ',' || c == ';') {
      flush();
    } else {
      current += c;
    }
  }
  // The final flush keeps the last item, which has no separator after it.
  flush();
  return out;
}

}  // namespace

// Groups digits the Indian way, three at the end and then pairs: for 2500000 a comma follows "25"
// (five digits remain) and "2500" (three remain), giving ₹25,00,000.
std::string formatRupees(std::int64_t amount) {
  auto digits = std::to_string(amount);
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    out += digits[i];
    int remaining = n - i - 1;
    // A comma goes where exactly three digits remain, or where an even number of digits beyond
    // those three remain.
    if (remaining > 0 && (remaining == 3 || (remaining > 3 && (remaining - 3) % 2 == 0))) {
      out += ',';
    }
  }
  return "₹" + out;
}

store::Value offlineIdeaReport(const store::Value& idea, bool is_regeneration) {
  // An empty title becomes "This idea" in every sentence built below.
  const auto title =
      textOf(idea, "title").empty() ? std::string("This idea") : textOf(idea, "title");
  const auto overview = textOf(idea, "overview");
  const auto deliverables = textOf(idea, "deliverables");
  const auto resources = textOf(idea, "resourcesNeeded");
  const auto goals = textOf(idea, "keyGoals");
  const auto stage = textOf(idea, "progressStage");
  const int stage_index = vocabulary::stageIndex(stage);
  const auto domains = detectDomains(idea);
  // The leading domain alone picks the template; further domains only affect originality,
  // complexity and the domain-specific details.
  const auto family = familyOf(domains.front());
  const auto& tpl = familyTemplate(family);

  // Keyword checks run over title, overview, deliverables and goals; the resources text is only
  // checked for being filled.
  const auto tokens = words(title + " " + overview + " " + deliverables + " " + goals);
  const auto overview_words = words(overview).size();
  const auto all_sentences = sentences(overview);
  // Seven plan fields, each filled when non-empty; the names reappear in the weakness and
  // suggestion texts.
  const std::vector<std::pair<std::string_view, bool>> fields = {
      {"overview", !overview.empty()},
      {"deliverables", !deliverables.empty()},
      {"resources needed", !resources.empty()},
      {"key goals", !goals.empty()},
      {"skills", !textList(idea, "skillsRequired").empty()},
      {"commitment", !textOf(idea, "commitmentRequired").empty()},
      {"deadline", !textOf(idea, "deadline").empty()},
  };
  int filled = 0;
  std::vector<std::string> missing;
  for (const auto& [name, present] : fields) {
    if (present) {
      ++filled;
    } else {
      missing.emplace_back(name);
    }
  }
  // Fraction of fields filled, 0 to 1: five of seven gives about 0.71.
  const double completeness = static_cast<double>(filled) / static_cast<double>(fields.size());
  // Overview length in words: 120 or more gives 2, 40 to 119 gives 1, fewer gives 0; it feeds
  // originality, market and the strengths.
  const int detail = overview_words >= 120 ? 2 : overview_words >= 40 ? 1 : 0;

  // Each criterion starts at a base and adds points for evidence in the text: originality can
  // reach 4 + 2 + 1 + 1 = 8, feasibility 8, market 7 and profitability 7.
  Score originality{4, "base 4"};
  originality.add(detail > 0, detail, "for a specific overview");
  originality.add(domains.size() >= 2, 1, "for combining domains");
  originality.add(mentionsAny(tokens, {"novel", "unique", "first", "new", "innovative", "unlike"}),
                  1, "for a stated novel angle");
  Score feasibility{4, "base 4"};
  feasibility.add(!resources.empty(), 1, "for named resources");
  feasibility.add(!deliverables.empty(), 1, "for defined deliverables");
  feasibility.add(!textOf(idea, "deadline").empty(), 1, "for a deadline");
  feasibility.add(stage_index >= 3, 1, "for a working prototype stage");
  Score market{4, "base 4"};
  market.add(mentionsAny(tokens, {"users", "customers", "students", "people", "businesses", "teams",
                                  "patients", "families", "creators", "audience"}),
             1, "for a named audience");
  market.add(mentionsAny(tokens, {"market", "demand", "growing", "need", "problem", "pain"}), 1,
             "for a stated need");
  market.add(detail > 0, 1, "for a detailed description");
  // Scalability alone starts from the family template's base score.
  Score scalability{tpl.scalability, "domain base " + std::to_string(tpl.scalability)};
  scalability.add(mentionsAny(tokens, {"global", "scale", "online", "platform", "worldwide"}), 1,
                  "for a stated path to scale");
  Score profit{4, "base 4"};
  profit.add(mentionsAny(tokens, {"revenue", "subscription", "sell", "pricing", "profit", "paid",
                                  "fees", "commission"}),
             2, "for a revenue model");
  profit.add(mentionsAny(tokens, {"impact", "community", "social", "sustainable", "health",
                                  "education", "access"}),
             1, "for a stated impact");
  // Execution readiness starts at the stage band's minimum: index 0 or below gives 4-6, 1 gives
  // 5-7, 2 gives 6-8, and 3 or above 7-10.
  const auto [low, high] = stage_index <= 0   ? std::pair{4, 6}
                           : stage_index == 1 ? std::pair{5, 7}
                           : stage_index == 2 ? std::pair{6, 8}
                                              : std::pair{7, 10};
  // The band's width is shared out by completeness, rounded half up: stage 2 with five of seven
  // fields gives 5/7 x 2 + 0.5 = 1.93, so +1 and a readiness of 7.
  const int readiness_bonus = static_cast<int>(completeness * (high - low) + 0.5);
  Score readiness{low, "stage band " + std::to_string(low) + "-" + std::to_string(high)};
  readiness.add(readiness_bonus > 0, readiness_bonus, "for filled-in plan fields");

  // Pointers let the loop clamp each Score in place before recording it.
  std::vector<std::pair<std::string, Score*>> scores = {
      {"originality", &originality},    {"feasibility", &feasibility},
      {"marketPotential", &market},     {"scalability", &scalability},
      {"profitabilityImpact", &profit}, {"executionReadiness", &readiness}};
  Value::Map score_values, descriptions;
  int total = 0;
  for (auto& [name, score] : scores) {
    // Clamping keeps each score within 0-10 and the total within 0-60, whatever the template base.
    score->value = std::clamp(score->value, 0, 10);
    total += score->value;
    score_values[name] = score->value;
    // The reason trail becomes the rating description, e.g. "Offline rubric: base 4, +1 for a
    // deadline = 5/10 ...".
    descriptions[name] = "Offline rubric: " + score->why + " = " + std::to_string(score->value) +
                         "/10 (computed from the idea's own fields, not by an AI model).";
  }

  // Two sentences of the overview cut to 300 characters; with no overview the title stands in.
  const auto summary_text =
      overview.empty() ? title : firstCharacters(extractiveSummary(overview, 2), 300);
  // The first overview sentence with a problem word; an empty result gets a fallback problem
  // statement in the answer.
  const auto problem = sentenceAbout(
      all_sentences, {"problem", "problems", "struggle", "hard", "difficult", "lack", "need",
                      "pain", "wait", "waiting", "slow", "expensive", "costly", "cannot"});
  // Likewise the first sentence naming an audience, else a fallback built from the leading domain.
  const auto audience = sentenceAbout(all_sentences, {"users", "customers", "students", "people",
                                                      "businesses", "teams", "audience"});
  // Complexity is High for three domains or a health idea, else Medium for a long overview or a
  // tech idea, else Low; it then sets the budget range and team size.
  const std::string complexity = domains.size() >= 3 || family == Family::kHealth   ? "High"
                                 : overview_words >= 120 || family == Family::kTech ? "Medium"
                                                                                    : "Low";
  // Budget ranges in rupees for each complexity, rendered by formatRupees.
  const auto [budget_low, budget_high] = complexity == "High"     ? std::pair{1000000, 2500000}
                                         : complexity == "Medium" ? std::pair{400000, 800000}
                                                                  : std::pair{100000, 300000};
  // Later stages get a shorter timeline; an index of 1 or below, negatives included, gets 4-6
  // months.
  const std::string timeline = stage_index <= 1   ? "4-6 months"
                               : stage_index == 2 ? "3-5 months"
                                                  : "2-4 months";
  const std::string team_size = complexity == "High"     ? "4-6 people"
                                : complexity == "Medium" ? "2-4 people"
                                                         : "1-2 people";

  // Deliverables named in the idea come first; template feature names top the list up to three,
  // and more than five named ones are cut to five.
  auto named_deliverables = splitItems(deliverables);
  std::vector<std::string> expected = named_deliverables;
  for (const auto& [name, description] : tpl.features) {
    if (expected.size() >= 3) break;
    expected.emplace_back(name);
  }
  if (expected.size() > 5) expected.resize(5);

  Value::List features;
  const char* priorities[] = {"Must-have", "Must-have", "Should-have", "Should-have", "Could-have"};
  // Up to three named deliverables become features, taking priorities by position; template
  // features then fill up to four in total, so with no deliverables a four-feature template yields
  // Must, Must, Should, Should.
  for (std::size_t i = 0; i < named_deliverables.size() && features.size() < 3; ++i) {
    features.push_back(Value::Map{
        {"name", named_deliverables[i]},
        {"description", "Deliver " + named_deliverables[i] + " as described in the idea."},
        {"priority", priorities[features.size()]}});
  }
  for (const auto& [name, description] : tpl.features) {
    if (features.size() >= 4) break;
    features.push_back(Value::Map{
        {"name", name}, {"description", description}, {"priority", priorities[features.size()]}});
  }

  // The first expected deliverable names the build step, the Build phase and the flowchart's
  // development line.
  const std::string first_step = firstOr(expected, "the first version");
  Value::List roadmap;
  // Appends one roadmap step; the seven steps below always appear, in this order.
  auto step = [&](std::string action, std::string_view tools, std::string deliverable,
                  std::string_view duration) {
    roadmap.push_back(Value::Map{{"action", std::move(action)},
                                 {"tools", tools},
                                 {"deliverable", std::move(deliverable)},
                                 {"duration", duration}});
  };
  step("Validate the problem with 10-15 people from the target audience",
       "Interviews, short surveys", "A validated problem statement", "1 week");
  step("Define the MVP scope and success metrics", "Planning board, spreadsheet",
       "An MVP scope document", "1 week");
  step("Design the core experience of " + title, tpl.core_tools, "Mock-ups or a prototype plan",
       "2 weeks");
  step("Build " + first_step, tpl.tech_stack, "A working first version of " + first_step,
       "3 weeks");
  step("Test with early users and collect feedback", "Feedback forms, usage notes",
       "A feedback report with the top fixes", "2 weeks");
  step("Refine and prepare the launch", tpl.core_tools, "A launch-ready version", "2 weeks");
  step("Launch and measure the first results", "Analytics, outreach channels",
       "A launch metrics report", "10 days");

  Value::List skills_breakdown, tool_recommendations, risks_mitigation, risk_list, phases;
  const char* levels[] = {"Intermediate", "Intermediate", "Beginner", "Advanced"};
  const char* skill_priorities[] = {"Critical", "Critical", "Important", "Nice-to-have"};
  // Levels and priorities cycle every four skills via i % 4, so a fifth skill repeats the first
  // skill's Intermediate and Critical.
  for (std::size_t i = 0; i < tpl.skills.size(); ++i) {
    skills_breakdown.push_back(Value::Map{
        {"skill", tpl.skills[i]}, {"level", levels[i % 4]}, {"priority", skill_priorities[i % 4]}});
  }
  // Every tool's purpose cites the same core-tools text of the template.
  for (const auto& [tool, category] : tpl.tools) {
    tool_recommendations.push_back(
        Value::Map{{"tool", tool},
                   {"category", category},
                   {"purpose", "Supports: " + std::string(tpl.core_tools)}});
  }
  // Template risks are marked domain-specific with medium impact and probability; one general
  // staffing risk with high impact always follows them.
  for (const auto& risk : tpl.risks) {
    risk_list.emplace_back(risk);
    risks_mitigation.push_back(Value::Map{{"risk", risk},
                                          {"impact", "Medium"},
                                          {"probability", "Medium"},
                                          {"mitigation",
                                           "Review it at every roadmap step and "
                                           "adjust scope early."},
                                          {"domainSpecific", true}});
  }
  risk_list.emplace_back("Limited time or people to carry the plan through");
  risks_mitigation.push_back(Value::Map{{"risk", "Limited time or people"},
                                        {"impact", "High"},
                                        {"probability", "Medium"},
                                        {"mitigation",
                                         "Recruit executors early and keep the MVP "
                                         "small."},
                                        {"domainSpecific", false}});
  struct Phase {
    const char* name;
    const char* duration;
    std::string activity, deliverable;
  };
  // Three fixed phases; only the Build phase's deliverable depends on the idea.
  for (const auto& phase :
       {Phase{"Validation", "2 weeks", "Interview the target audience",
              "A validated problem statement"},
        Phase{"Build", "1-2 months", "Build the MVP features", first_step},
        Phase{"Test and launch", "1 month", "Test with early users, then launch",
              "A launch metrics report"}}) {
    phases.push_back(Value::Map{{"phase", phase.name},
                                {"duration", phase.duration},
                                {"keyActivities", Value::List{Value(phase.activity)}},
                                {"deliverables", Value::List{Value(phase.deliverable)}}});
  }

  std::vector<std::string> strengths, weaknesses;
  if (detail > 0) strengths.emplace_back("A clear, specific description of the idea");
  if (!deliverables.empty()) strengths.emplace_back("Concrete deliverables are already named");
  if (!resources.empty()) strengths.emplace_back("The needed resources are identified");
  // A generic line keeps at least one strength, and likewise one weakness, when nothing else
  // applies.
  if (strengths.empty()) strengths.emplace_back("A concept ready to be explored further");
  // Weaknesses name up to three missing fields, in the field order above.
  for (std::size_t i = 0; i < missing.size() && weaknesses.size() < 3; ++i) {
    weaknesses.push_back("No " + missing[i] + " given yet");
  }
  if (weaknesses.empty()) weaknesses.emplace_back("Assumptions still need testing with real users");

  std::string suggestions = "Offline analyst suggestions: ";
  suggestions += missing.empty() ? std::string("the plan fields are complete; ")
                                 : "fill in " + join(missing, ", ") + "; ";
  // The MVP size quoted is the number of features built above.
  suggestions += "validate the problem with real users before building; keep the MVP to " +
                 std::to_string(features.size()) + " features.";

  // Verdict bands on the 0-60 total: 45 and above, 35 to 44, and below 35.
  const std::string verdict = total >= 45   ? "Highly Recommended"
                              : total >= 35 ? "Promising but needs refinement"
                                            : "Early concept with room to grow";
  // Re-runs get an extra sentence because the same input gives the same report.
  const std::string mode = is_regeneration ? " This is a re-run; the offline analyst is "
                                             "deterministic, so the same idea gives the same "
                                             "report."
                                           : "";

  // The blueprint repeats timeline and complexity and adds the budget range, template texts and
  // per-domain details.
  Value::Map blueprint{
      {"goal", "Deliver " + title + ": " + firstCharacters(summary_text, 160)},
      {"timeline", timeline},
      {"complexity", complexity},
      {"budgetEstimate", formatRupees(budget_low) + " - " + formatRupees(budget_high)},
      {"coreToolsSkills", tpl.core_tools},
      {"teamSize", team_size},
      {"expectedDeliverables", strings(expected)},
      {"scalingPotential", tpl.scaling},
      {"domainSpecificDetails", domainSpecificDetails(domains)},
      {"skillsBreakdown", skills_breakdown},
      {"toolRecommendations", tool_recommendations},
      {"risksAndMitigation", risks_mitigation},
      {"successMetrics",
       Value::Map{{"primary", Value::List{Value("Active users or customers after launch"),
                                          Value("Roadmap steps completed on time")}},
                  {"secondary", Value::List{Value("Feedback score from early users")}}}},
      {"prerequisites",
       Value::Map{{"team", Value::List{Value("At least one committed executor")}},
                  {"budget", Value::List{Value("Funds for the first " + timeline)}}}},
      {"phaseBreakdown", phases},
  };

  // Every report field is present even for an empty idea, with fallbacks for the problem, solution
  // and audience texts.
  return Value::Map{
      {"summary", summary_text},
      {"problemStatement",
       problem.empty() ? title + " addresses a need its overview describes; the problem itself "
                                 "should be stated more explicitly."
                       : problem},
      {"proposedSolution", overview.empty() ? title : firstCharacters(overview, 600)},
      {"targetAudience", audience.empty() ? "People and organisations in " + domains.front() +
                                                " who face the problem described."
                                          : audience},
      {"timeline", timeline},
      {"complexity", complexity},
      {"risks", risk_list},
      {"swot", Value::Map{{"strengths", strings(strengths)},
                          {"weaknesses", strings(weaknesses)},
                          {"opportunities", Value::List{Value(tpl.opportunity)}},
                          {"threats", Value::List{Value(tpl.threat)}}}},
      {"aiSuggestions", suggestions},
      {"scores", score_values},
      {"ratingDescriptions", descriptions},
      {"totalScore", total},
      {"aiVerdict", verdict},
      {"aiComment", "This report comes from " + std::string(kSignature) +
                        ", which works without a network: scores follow a fixed rubric over the "
                        "idea's stage, completeness and detail, and the plan comes from templates "
                        "for its domains. Configure an online AI provider for a model-written "
                        "analysis." +
                        mode},
      {"mvpDetails", Value::Map{{"coreFeatures", features},
                                {"techStack", tpl.tech_stack},
                                {"userFlow",
                                 "Sign up, describe the need, use the core feature, "
                                 "see the result, give feedback."}}},
      {"executionBlueprint", blueprint},
      {"executionRoadmap", roadmap},
      {"executionFlowchart",
       Value::Map{
           {"ideaIntakeValidation", "Confirm the problem with the target audience."},
           {"planning", "Fix the MVP scope, roles and a " + timeline + " timeline."},
           {"development", "Build " + first_step + " with " + std::string(tpl.core_tools) + "."},
           {"testingValidation", "Test with early users and fix the top issues."},
           {"launchScaling", "Launch to the first users and widen the channels that work."},
           {"monitoringRewards", "Track the success metrics and reward contributors."}}},
      {"detectedDomains", strings(domains)},
      {"scoringContext",
       Value::Map{{"stageConsideration",
                   "Offline analyst: Execution Readiness uses the band of "
                   "the stage \"" +
                       (stage.empty() ? std::string("unknown") : stage) + "\" plus completeness."},
                  {"domainConsideration", "Offline analyst: scalability starts from the base for " +
                                              domains.front() + "."},
                  {"scoreBenchmark", "Offline analyst: total " + std::to_string(total) +
                                         "/60 from the fixed rubric; " + std::to_string(filled) +
                                         " of 7 plan fields filled."}}},
  };
}

}  // namespace quillmere::ai::offline
