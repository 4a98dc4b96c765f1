/*
 * Builds the offline answers for similarity checks, task breakdowns, tool suggestions, summaries,
 * monetization models and the guide chat, each as a function of its input Value alone. Text
 * helpers such as words, tfidfCosine, sharedTerms and extractiveSummary do the word-level
 * analysis, and detectDomains with familyOf picks the domain family that steers the monetization
 * scores. Missing members read as empty through member() and textOf, so partial input still yields
 * an answer of the expected shape. Apart from the function-local constant tables, nothing is kept
 * between calls.
 */
#include "ai/offline/offline_answers.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "ai/fields.h"
#include "ai/offline/domain_profiles.h"
#include "ai/offline/text_analysis.h"
#include "ai/vocabulary.h"

namespace quillmere::ai::offline {
namespace {

using store::Value;

Value list(std::initializer_list<std::string_view> items) {
  Value::List out;
  for (auto item : items) out.emplace_back(item);
  return out;
}

// Returns a reference to the member, or to a function-local static null Value when the record is
// not a map or has no such key, so the reference stays valid after the call and lookups can be
// chained without null checks.
const Value& member(const Value& record, std::string_view key) {
  static const Value none;
  const auto* value = record.isMap() ? record.find(key) : nullptr;
  return value ? *value : none;
}

}  // namespace

store::Value offlineSimilarity(const store::Value& input) {
  const auto& fresh = member(input, "newIdea");
  const auto& existing = member(input, "existingIdeas");
  // Ideas are compared on their title and overview only, joined into one text.
  auto text = [](const Value& idea) {
    return textOf(idea, "title") + ". " + textOf(idea, "overview");
  };
  // The new idea is document 0, so existing idea i sits at documents[i + 1], and every idea takes
  // part in the same corpus.
  std::vector<std::string> documents{text(fresh)};
  if (existing.isList()) {
    for (const auto& idea : existing.list()) documents.push_back(text(idea));
  }
  // The scores are read with the same index as existingIdeas, as the later lookups of `best` show;
  // only a strictly greater value replaces the best, so the first of equal maxima is kept.
  auto similarity = tfidfCosine(documents);
  std::size_t best = 0;
  for (std::size_t i = 1; i < similarity.size(); ++i) {
    if (similarity[i] > similarity[best]) best = i;
  }
  // Rounded to a whole percentage: a cosine of 0.874 becomes 87.
  int score = similarity.empty() ? 0 : static_cast<int>(std::lround(similarity[best] * 100));
  // Below 75 the answer is a plain no, with a null id and justification rather than a pointer to
  // the nearest idea.
  if (score < 75) {
    return Value::Map{{"isSimilar", false},
                      {"similarIdeaId", nullptr},
                      {"similarityScore", score},
                      {"justification", nullptr}};
  }
  const auto& match = existing.list()[best];
  // Up to five terms shared by the new idea and the match, quoted in the justification.
  auto shared = sharedTerms(documents.front(), documents[best + 1], 5);
  Value::Map answer{
      {"isSimilar", true},
      {"similarIdeaId", textOrNumber(match, "id")},
      {"similarityScore", score},
      {"justification", "Offline analyst: the title and overview share " + std::to_string(score) +
                            "% of their weighted vocabulary (TF-IDF cosine) with \"" +
                            textOf(match, "title") + "\"; shared terms: " + join(shared, ", ") +
                            "."},
  };
  // Bands on the same score: 90 and above is extreme, 85-89 very-high, 75-84 high, so 87 gives
  // very-high.
  answer["similarityLevel"] = score >= 90 ? "extreme" : score >= 85 ? "very-high" : "high";
  // The recommendation uses other cut-offs: 95 and above merge, 85-94 join, 75-84 collaborate, so
  // 92 is extreme yet only join.
  answer["recommendation"] = score >= 95 ? "merge" : score >= 85 ? "join" : "collaborate";
  return answer;
}

// Always five tasks in a fixed order (scope, setup, draft, review, finalise), filled from the
// step's action, tools and deliverable; an empty tools field switches the second task to a generic
// one, while other empty fields just leave a gap in their sentence.
store::Value offlineTasks(const store::Value& step) {
  const auto action = textOf(step, "action");
  const auto deliverable = textOf(step, "deliverable");
  const auto tools = textOf(step, "tools");
  Value::List tasks{
      Value("Define the scope and done criteria for: " + action),
      Value(tools.empty() ? std::string("List the tools and skills this step needs and assign "
                                        "an owner")
                          : "Set up " + tools + " and assign an owner"),
      Value("Produce a first draft of: " + deliverable),
      Value("Review the draft of " + deliverable + " with the team and note fixes"),
      Value("Finalise and share: " + deliverable),
  };
  return tasks;
}

store::Value offlineSuggestions(const store::Value& input) {
  struct Entry {
    std::string_view name, description, url, keywords;
  };
  // Keywords are space-separated single words, matched whole against the idea's tokens.
  static const Entry kCatalogue[] = {
      {"GitHub", "Hosts the code with version history, reviews and issue tracking.",
       "https://github.com", "code software app web development api developers"},
      {"Figma", "Designs screens and prototypes that the team can comment on together.",
       "https://www.figma.com", "design ui ux prototype mockups screens"},
      {"Canva", "Makes graphics, decks and social posts quickly from templates.",
       "https://www.canva.com", "graphics marketing social content brand poster"},
      {"Notion", "Keeps plans, notes and documentation in one shared workspace.",
       "https://www.notion.so", "docs documentation notes planning wiki"},
      {"Trello", "Tracks tasks on simple boards for a small team.", "https://trello.com",
       "tasks project management planning board"},
      {"Stripe", "Takes online payments and subscriptions.", "https://stripe.com",
       "payments payment subscription billing checkout revenue"},
      {"Google Forms", "Collects survey answers and feedback from early users.",
       "https://forms.google.com", "survey feedback research validation users"},
      {"Docker", "Packages services so they run the same everywhere.", "https://www.docker.com",
       "deployment server hosting infrastructure backend"},
      {"Audacity", "Records and edits audio for free.", "https://www.audacityteam.org",
       "audio music podcast recording sound"},
      {"DaVinci Resolve", "Edits, colours and finishes video.",
       "https://www.blackmagicdesign.com/products/davinciresolve", "video film editing youtube"},
      {"Shopify", "Runs an online shop with payments and inventory.", "https://www.shopify.com",
       "shop ecommerce store products retail selling"},
      {"Arduino", "Prototypes electronics with an open hardware platform.",
       "https://www.arduino.cc", "hardware electronics sensors iot prototype device"},
  };
  // Only the title and the resources text decide which entries match.
  auto tokens = words(textOf(input, "ideaTitle") + " " + textOf(input, "resourcesNeeded"));
  std::vector<std::pair<int, std::size_t>> scored;
  for (std::size_t i = 0; i < std::size(kCatalogue); ++i) {
    int hits = 0;
    // A keyword counts once however often it occurs, so hits is the number of the entry's distinct
    // keywords found in the idea's text.
    for (auto& keyword : words(kCatalogue[i].keywords)) {
      hits += std::count(tokens.begin(), tokens.end(), keyword) > 0 ? 1 : 0;
    }
    scored.emplace_back(hits, i);
  }
  // Stable sort by hits, descending: ties keep catalogue order, so an idea matching nothing gets
  // GitHub, Figma, Canva and Notion.
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  Value::List out;
  // Always the top four entries; the catalogue holds twelve, so the index stays in range.
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& entry = kCatalogue[scored[i].second];
    out.push_back(Value::Map{
        {"name", entry.name},
        {"description",
         std::string(entry.description) + " (Offline analyst: picked from a built-in catalogue.)"},
        {"url", entry.url}});
  }
  return out;
}

std::string offlineSummary(const store::Value& input) {
  auto description = textOf(input, "description");
  // Up to three sentences taken from the description; when that yields nothing, the name goes into
  // a fallback sentence.
  auto summary = extractiveSummary(description, 3);
  if (summary.empty()) summary = "No description was given for " + textOf(input, "name") + ".";
  return "Offline analyst summary (extracted from the description): " + summary;
}

store::Value offlineMonetization(const store::Value& input) {
  const auto& idea = member(input, "idea");
  // A missing or smaller team size counts as one, so the square-root factor below is at least 1.
  const double team = std::max(1.0, numberOf(input, "teamSize", 1));
  const auto domains = detectDomains(idea);
  // detectDomains returns one to three domains, most evident first, so front() is the leading
  // domain that picks the family.
  const auto family = familyOf(domains.front());
  // Negative stage indexes are raised to 0, so they neither lower scores nor shrink revenue.
  const int stage = std::max(0, vocabulary::stageIndex(textOf(idea, "progressStage")));
  // One monetization model: its display strings, a base suitability score, the families it usually
  // fits, its list texts, and the monthly revenue range before scaling.
  struct Model {
    std::string_view name, type, difficulty, potential, setup;
    int base;
    std::vector<Family> fits;
    std::vector<std::string_view> pros, cons, examples, steps;
    int min, max;
  };
  static const std::vector<Model> kModels = {
      {"SaaS Subscription",
       "subscription",
       "medium",
       "high",
       "1-3 months",
       55,
       {Family::kTech, Family::kBusiness},
       {"Predictable recurring revenue", "Grows with each customer", "Easy to offer tiers"},
       {"Needs continuous value to limit churn", "Slower start than one-off sales"},
       {"Notion", "Canva"},
       {"Define the paid tier", "Add billing", "Offer a free trial", "Track churn monthly"},
       200,
       3000},
      {"Marketplace Commission",
       "transaction",
       "hard",
       "high",
       "2-4 months",
       45,
       {Family::kTech, Family::kBusiness, Family::kGeneral},
       {"Revenue grows with volume", "No upfront cost for users", "Network effects"},
       {"Needs both sides of the market", "Low take rate early on"},
       {"Etsy", "Airbnb"},
       {"Recruit first sellers", "Set the commission", "Handle payments", "Grow buyers"},
       100,
       2500},
      {"Freemium with Sponsored Content",
       "advertising",
       "easy",
       "medium",
       "1-2 weeks",
       45,
       {Family::kSocial, Family::kVideo, Family::kMusic},
       {"Free entry grows the audience", "Sponsors pay for reach", "Simple to start"},
       {"Needs a large audience", "Sponsor fit can hurt trust"},
       {"YouTube creators", "Newsletters"},
       {"Grow a regular audience", "Prepare a media kit", "Pitch three sponsors"},
       50,
       1500},
      {"Licensing",
       "licensing",
       "medium",
       "medium",
       "1-3 months",
       40,
       {Family::kMusic, Family::kVideo, Family::kHealth},
       {"Earns from existing work", "Partners handle distribution", "Low running cost"},
       {"Needs protected intellectual property", "Long negotiations"},
       {"Music libraries", "Patent licensing firms"},
       {"Protect the work", "List licensing terms", "Approach partners"},
       100,
       2000},
      {"Direct Sales",
       "transaction",
       "easy",
       "medium",
       "1-2 weeks",
       50,
       {Family::kGeneral, Family::kBusiness, Family::kHealth},
       {"Revenue from the first customer", "Simple to explain", "Direct feedback"},
       {"Income tied to effort", "Harder to scale"},
       {"Local service businesses", "Independent makers"},
       {"Set a price", "Sell to ten first customers", "Ask for referrals"},
       150,
       2000},
      {"Insights and Data Reports",
       "data",
       "hard",
       "low",
       "3-6 months",
       30,
       {Family::kTech, Family::kHealth},
       {"Reuses data the product already has", "High value for the right buyers"},
       {"Privacy obligations", "Needs scale to be useful"},
       {"Market research firms", "Industry benchmarks"},
       {"Anonymise data", "Find buyers", "Publish a sample report"},
       0,
       800},
      {"Hybrid: Free Core with Paid Extras",
       "hybrid",
       "medium",
       "medium",
       "1-2 months",
       48,
       {Family::kTech, Family::kSocial, Family::kGeneral},
       {"Wide reach with a free core", "Paying users fund the rest", "Flexible"},
       {"Harder to explain", "Free users cost money"},
       {"Spotify", "Duolingo"},
       {"Choose the free core", "Pick two paid extras", "Measure conversion"},
       100,
       1800},
  };
  Value::List models;
  // Every model is returned in table order; a family fit only changes the score and wording, it
  // filters nothing.
  for (const auto& model : kModels) {
    bool fits = std::find(model.fits.begin(), model.fits.end(), family) != model.fits.end();
    // Suitability is the base, plus 25 for a family fit, plus 2 per stage, clamped to 0-100: SaaS
    // for a tech idea at stage 2 gives 55 + 25 + 4 = 84.
    int score = std::clamp(model.base + (fits ? 25 : 0) + stage * 2, 0, 100);
    auto scale = [&](int amount) {
      // Revenue grows with the square root of team size and by 25% per stage, truncated toward
      // zero: a minimum of 200 with a team of 4 at stage 2 gives 200 x 2 x 1.5 = 600.
      return static_cast<std::int64_t>(amount * std::sqrt(team) * (1 + stage * 0.25));
    };
    Value::List pros, cons, examples, steps;
    for (auto p : model.pros) pros.emplace_back(p);
    for (auto c : model.cons) cons.emplace_back(c);
    for (auto e : model.examples) examples.emplace_back(e);
    for (auto s : model.steps) steps.emplace_back(s);
    models.push_back(Value::Map{
        {"name", model.name},
        {"type", model.type},
        {"description", "Offline analyst estimate: " + std::string(model.name) + " for " +
                            textOf(idea, "title") + " (" + domains.front() +
                            (fits ? "; a usual fit for this domain" : "; a less usual fit") +
                            "). Figures are rough rules of thumb, not market research."},
        {"suitabilityScore", score},
        {"implementationDifficulty", model.difficulty},
        {"revenuePotential", model.potential},
        {"pros", pros},
        {"cons", cons},
        {"examples", examples},
        {"implementationSteps", steps},
        {"estimatedSetupTime", model.setup},
        {"estimatedMonthlyRevenue",
         Value::Map{{"min", scale(model.min)}, {"max", scale(model.max)}}},
    });
  }
  return Value::Map{{"models", models}};
}

// Builds a Markdown answer: a status section from the idea and its task counts, up to three open
// tasks as next steps, a note that no model was used, and three fixed TASK: lines when the query
// asks about tasks.
std::string offlineGuideAnswer(const store::Value& input) {
  const auto& idea = member(input, "idea");
  const auto& tasks = member(input, "tasks");
  const auto query = textOf(input, "userQuery");
  std::map<std::string, int> by_status;
  std::vector<std::string> open;
  if (tasks.isList()) {
    for (const auto& task : tasks.list()) {
      auto status = textOf(task, "status");
      // Tasks without a status are counted under "unknown".
      by_status[status.empty() ? "unknown" : status] += 1;
      // Any status other than exactly "done" is open; the first three open tasks in list order
      // become the next steps.
      if (status != "done" && open.size() < 3) open.push_back(textOf(task, "description"));
    }
  }
  std::string text = "## Current Status\n";
  text += "* **" + textOf(idea, "title") + "** is " + textOrNumber(idea, "progressPercentage") +
          "% complete.\n";
  // The total counts every list entry, including entries without a status.
  text += "* Tasks: " + std::to_string(tasks.isList() ? tasks.list().size() : 0);
  for (const auto& [status, count] : by_status) {
    text += ", " + std::to_string(count) + " " + status;
  }
  text += ".\n";
  if (!open.empty()) {
    text += "\n## Next Steps\n";
    for (const auto& task : open) text += "* Continue **" + task + "**\n";
  }
  auto tokens = words(query);
  // One matching word in the query is enough, e.g. "what next?".
  bool wants_tasks = mentionsAny(
      tokens, {"task", "tasks", "next", "suggest", "suggestions", "create", "plan", "todo"});
  text +=
      "\n*Ruvi is running as Quillmere's offline analyst: this answer comes from built-in "
      "guidance over your idea's tasks, not from an AI model.*\n";
  // The TASK: lines come last, after the note, one per line.
  if (wants_tasks) {
    text += "TASK: Write down the single most important outcome for this week.\n";
    text += "TASK: Review the open tasks and assign an owner to each.\n";
    text += "TASK: Collect feedback from three people in the target audience.\n";
  }
  return text;
}

}  // namespace quillmere::ai::offline
