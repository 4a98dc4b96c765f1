// The prompt of generateIdeaReport, line by line as the analyst sees it.
#include "ai/fields.h"
#include "ai/operations/idea_report.h"
#include "ai/operations/prompt_lines.h"
#include "ai/vocabulary.h"

namespace quillmere::ai {
namespace {

// Character limits for the free-text fields passed through cut. A cut value can end up to three
// characters longer because of the appended ellipsis, so a 2500-character overview becomes its
// first 2000 characters plus "...".
constexpr std::size_t kOverviewChars = 2000;
constexpr std::size_t kDeliverablesChars = 1000;
constexpr std::size_t kResourcesChars = 1000;
constexpr std::size_t kGoalsChars = 500;

// Measures with characterCount and slices with firstCharacters rather than std::string::size, and
// returns the text untouched when it already fits. At exactly the limit nothing is appended, so a
// 1000-character deliverables field is kept whole, while 1001 characters become 1000 plus "...".
std::string cut(const std::string& text, std::size_t limit) {
  if (characterCount(text) <= limit) return text;
  return firstCharacters(text, limit) + "...";
}

// Only a truly empty string is replaced; a value made only of spaces is passed through as it is.
std::string orNA(const std::string& text) { return text.empty() ? "N/A" : text; }

// Chooses the Execution Readiness sentence for fairness principle 2 by exact comparison against
// three stage constants. Every other value falls through to the later-stage 7-10 sentence. The
// ranges here repeat those in the Execution Readiness rubric further down, so a change to one
// needs the same change to the other.
std::string stageScoringSentence(const std::string& stage) {
  if (stage == vocabulary::kStageIdeaCollection) {
    return "**CRITICAL:** This idea is in \"Idea Collection\" stage - it is still forming. Do NOT "
           "penalize Execution Readiness. Score Execution Readiness 4-6 (acceptable for early "
           "stage). Reward potential and creativity, not execution details.";
  }
  if (stage == vocabulary::kStageTeamBuilding) {
    return "This idea is in \"Team Building\" stage - still early. Execution Readiness should be "
           "5-7 (reasonable for this stage).";
  }
  if (stage == vocabulary::kStageResearch) {
    return "This idea is in \"Research\" stage - planning phase. Execution Readiness should be 6-8 "
           "(expected for this stage).";
  }
  return "This idea is in a later stage. Execution Readiness should reflect actual readiness "
         "(7-10).";
}

// Picks the label shown beside an attachment name. A string "type" wins, then a string "mimeType",
// and anything else yields "unknown", including a non-map attachment. A non-string "type" does not
// stop the "mimeType" check.
std::string attachmentType(const store::Value& attachment) {
  const auto* type = attachment.isMap() ? attachment.find("type") : nullptr;
  if (type && type->isString()) return type->string();
  const auto* mime = attachment.isMap() ? attachment.find("mimeType") : nullptr;
  if (mime && mime->isString()) return mime->string();
  return "unknown";
}

}  // namespace

// Assembles the report prompt in a fixed order and returns p.finish(): opening and mode, fairness
// principles, scoring rubric, idea details, the optional attachment list, requirements, then
// blueprint guidance. is_regeneration only swaps the mode sentence, while the stage drives both
// the extra tone sentence and the scoring sentence.
std::string ideaReportPrompt(const store::Value& idea, bool is_regeneration) {
  const std::string stage = textOf(idea, "progressStage");
  // Exact match against the Idea Collection constant, the same test stageScoringSentence makes
  // first, so the two stage-dependent sentences agree.
  const bool collecting = stage == vocabulary::kStageIdeaCollection;
  const std::string mode =
      is_regeneration
          ? "This is a re-analysis request. Please provide a fresh perspective on the idea, "
            "potentially highlighting different aspects, risks, or opportunities that may not "
            "have been obvious in a previous analysis. Do not simply repeat the same points; aim "
            "for a distinct and valuable second opinion."
          : "Provide a structured analysis in JSON format based on the defined schema. Evaluate "
            "the concept's potential and provide actionable feedback.";
  // Empty for every other stage, which leaves the opening line ending in the space that follows
  // mode.
  const std::string stage_sentence =
      collecting ? "The idea is in the 'Idea Collection' stage, so focus your feedback on "
                   "nurturing the idea, exploring possibilities, and suggesting concrete first "
                   "steps. Your tone should be encouraging and collaborative, like a "
                   "brainstorming partner."
                 : "";

  PromptLines p(4);
  p.add(
      "As a venture catalyst for \"Quillmere,\" analyze this idea and generate a comprehensive "
      "report. " +
      mode + " " + stage_sentence);
  // The principles are numbered by hand inside their text, so inserting or removing one means
  // renumbering the rest.
  p.blank().add("**FAIRNESS PRINCIPLES (CRITICAL - Follow These Strictly):**");
  p.add(
      "1. **Be Encouraging, Not Discouraging** - Focus on potential, not flaws. Reward effort "
      "and thoughtfulness.");
  // The stage-specific sentence is spliced into principle 2, so every prompt carries exactly one
  // of the four variants.
  p.add("2. **Stage-Appropriate Scoring** - " + stageScoringSentence(stage));
  p.add(
      "3. **Domain Context** - Different domains have different success metrics. Don't penalize "
      "niche ideas - they can have high value in their niche.");
  p.add(
      "4. **Reward Creativity** - Novel ideas, even if risky, deserve recognition for "
      "originality.");
  p.add(
      "5. **Be Consistent** - Similar ideas should get similar scores. Use the scoring rubric "
      "below.");
  p.add("6. **Constructive Feedback** - Provide actionable suggestions, not just criticism.");

  // The six rubric headings below line up with the six integer members of the answer schema's
  // scores object, which is why totalScore is described there as out of 60.
  p.blank().add("**SCORING CRITERIA (Use These Guidelines for Fair, Consistent Scoring):**");
  p.blank().add("**Originality/Innovation (0-10):**");
  p.add("- 0-2: Completely generic, no unique elements, spam/vague");
  p.add("- 3-4: Common idea with minor variations, seen before");
  p.add("- 5-6: Some unique aspects, novel combination, or creative angle");
  p.add("- 7-8: Creative combination of concepts, innovative approach, fresh perspective");
  p.add("- 9-10: Highly original, groundbreaking, unique solution to problem");
  p.add(
      "- **Fairness Note:** Reward niche ideas - a niche idea can score 7-8 for originality even "
      "if market is small.");
  p.blank().add("**Feasibility (0-10):**");
  p.add(
      "- Consider: Available resources, team size, technology maturity, domain complexity, "
      "budget");
  p.add("- 0-2: Technically impossible, requires unrealistic resources, clearly unfeasible");
  p.add("- 3-4: Very difficult, major technical/resource barriers, significant challenges");
  p.add("- 5-6: Challenging but achievable with right resources and planning, moderate barriers");
  p.add("- 7-8: Feasible with proper planning and resources, minor barriers");
  p.add("- 9-10: Highly feasible, clear path forward, minimal barriers");
  p.add(
      "- **Fairness Note:** Don't penalize ambitious ideas - if it's possible with right "
      "resources, score 5+.");
  p.blank().add("**Market Potential (0-10):**");
  p.add("- Consider: Target audience size, demand, competition, market trends, niche value");
  p.add("- 0-2: No clear market, no demand, no audience");
  p.add("- 3-4: Small or uncertain market, limited demand, niche with unclear value");
  p.add("- 5-6: Moderate market with competition, clear demand exists, niche with value");
  p.add("- 7-8: Good market opportunity, growing demand, strong niche or broad appeal");
  p.add("- 9-10: Large/growing market, clear strong demand, excellent opportunity");
  p.add(
      "- **Fairness Note:** Niche markets can score 6-8 if they have clear, dedicated audience. "
      "Don't penalize niche ideas.");
  p.blank().add("**Scalability (0-10):**");
  p.add("- Consider: Domain-specific scalability (not all ideas need global scale)");
  p.add(
      "- Some domains (Music, Art, Local Services) have different scalability models - this is "
      "OK");
  p.add("- 0-2: Cannot scale beyond initial scope, one-time project");
  p.add("- 3-4: Limited scalability, local/regional only");
  p.add("- 5-6: Moderate scalability, can grow to multiple markets/regions");
  p.add("- 7-8: Good scalability, can expand significantly");
  p.add("- 9-10: Highly scalable, global potential");
  p.add(
      "- **Fairness Note:** For domains like Music, Art, Local Services, 5-6 is acceptable. Not "
      "all ideas need to scale globally.");
  p.blank().add("**Profitability/Impact (0-10):**");
  p.add("- Consider: Revenue potential OR social impact (not all ideas are profit-focused)");
  p.add("- 0-2: No clear monetization or impact path, unclear value");
  p.add("- 3-4: Limited revenue/impact potential, weak monetization");
  p.add("- 5-6: Moderate potential, some revenue streams or impact paths identified");
  p.add("- 7-8: Good potential, clear monetization/impact strategy");
  p.add("- 9-10: High potential, strong revenue/impact model");
  p.add(
      "- **Fairness Note:** Social impact ideas can score 7-10 even if profit is secondary. "
      "Reward impact potential.");
  p.blank().add("**Execution Readiness (0-10):**");
  // These four ranges must stay consistent with stageScoringSentence, which states the same ranges
  // for the idea's actual stage.
  p.add("- **MUST account for idea stage (CRITICAL for fairness):**");
  p.add("  - Idea Collection stage: Score 4-6 (idea is forming, this is acceptable)");
  p.add("  - Team Building stage: Score 5-7 (reasonable for this stage)");
  p.add("  - Research stage: Score 6-8 (expected for planning phase)");
  p.add("  - Prototyping+: Score 7-10 (should reflect actual readiness)");
  p.add("- 0-2: No plan, no resources, no clarity, completely unprepared");
  p.add("- 3-4: Vague plan, unclear resources, needs significant work");
  p.add("- 5-6: Basic plan exists, some resources identified, needs refinement");
  p.add("- 7-8: Clear plan, resources identified, ready to start");
  p.add("- 9-10: Detailed plan, all resources ready, execution-ready");
  p.add(
      "- **Fairness Note:** Early-stage ideas should NOT be penalized. If idea is in \"Idea "
      "Collection\" and has basic concept, score 4-6, not 0-2.");

  // Read apart from the other fields so that an empty goals value can be shown as N/A before any
  // cutting happens.
  const std::string goals = textOf(idea, "keyGoals");
  // Null when the idea is not a map or has no attachments member; the list type is checked again
  // before use.
  const auto attachments_value = idea.isMap() ? idea.find("attachments") : nullptr;
  // Yes only when the member exists and compares equal to Value(true); a missing member or a
  // non-map idea gives No.
  const bool involved = idea.isMap() && idea.find("contributorInvolvement") &&
                        *idea.find("contributorInvolvement") == store::Value(true);

  // Title and Stage go in whole, while overview, deliverables, resources and goals pass through
  // cut with their own limits. Only goals, skills, commitment and deadline fall back to N/A, so an
  // empty overview, deliverables or resources shows as two quotes with nothing between.
  p.blank().add("**Idea Details (Be concise in analysis):**");
  p.add("Title: \"" + textOf(idea, "title") + "\"");
  p.add("Overview: \"" + cut(textOf(idea, "overview"), kOverviewChars) + "\"");
  p.add("Stage: \"" + stage + "\"");
  p.add("Deliverables: \"" + cut(textOf(idea, "deliverables"), kDeliverablesChars) + "\"");
  p.add("Resources: \"" + cut(textOf(idea, "resourcesNeeded"), kResourcesChars) + "\"");
  // Empty goals give N/A; otherwise they are cut at 500 characters, so a 600-character goal
  // becomes 500 characters plus an ellipsis.
  p.add("Goals: \"" + (goals.empty() ? std::string("N/A") : cut(goals, kGoalsChars)) + "\"");
  // Skills are joined with comma and space before the emptiness test, so an empty list becomes
  // N/A.
  p.add("Skills: \"" + orNA(join(textList(idea, "skillsRequired"), ", ")) + "\"");
  p.add("Commitment: \"" + orNA(textOf(idea, "commitmentRequired")) + "\"");
  p.add("Deadline: \"" + orNA(textOf(idea, "deadline")) + "\"");
  p.add(std::string("IC Involvement: ") + (involved ? "Yes" : "No"));
  // The attachment block appears only for a non-empty list. A missing member, a non-list value or
  // an empty list leaves it out entirely, heading included.
  if (attachments_value && attachments_value->isList() && !attachments_value->list().empty()) {
    p.blank().blank();
    p.add(
        "The following files have been attached for context (file content is not available, "
        "only names and types):");
    // Each entry lists only a name and a type label; the prompt tells the model file contents are
    // not available, and none are read here.
    for (const auto& attachment : attachments_value->list()) {
      p.raw("- " + textOf(attachment, "name") + " (" + attachmentType(attachment) + ")");
    }
  }

  p.blank().add("**Requirements:**");
  // The budget format repeats the one in the schema's budgetEstimate description, so both should
  // change together.
  p.add("- Budget in ₹ format: ₹X,XX,XXX - ₹Y,YY,YYY");
  p.add("- MVP: 3-5 core features (Must/Should/Could-have)");
  p.add("- Blueprint: 3-5 deliverables");
  // The counts here (seven roadmap steps, six flowchart phases, three to five MVP features and
  // blueprint deliverables) are also stated in the answer schema's descriptions and should be kept
  // matching.
  p.add("- Roadmap: Exactly 7 sequential steps with durations");
  p.add("- Flowchart: 6 phases summarized");
  p.add(
      "- **Detected Domains:** Return an array of detected domains (1-3 most relevant domains) in "
      "the detectedDomains field. Use exact domain names from the list above.");
  p.add(
      "- **Scoring:** Use the criteria above. Be fair, consistent, and stage-appropriate. Provide "
      "clear justifications for each score.");
  p.add(
      "- **Scoring Context (REQUIRED):** Fill in the scoringContext object to explain your "
      "scoring approach:");
  p.add(
      "  - stageConsideration: Explain how the idea stage affected your scoring (especially "
      "Execution Readiness)");
  p.add(
      "  - domainConsideration: Explain how domain context affected scoring (if applicable, "
      "e.g., \"Scalability scored 6/10 as Music domain has different scaling models\")");
  p.add(
      "  - scoreBenchmark: Provide context like \"Total score of 42/60 is above average for Tech "
      "ideas in early stages\" or \"Score reflects strong potential despite early stage\"");

  // Field names in this section, such as technologyStack or skillsBreakdown, are members of the
  // execution blueprint in the answer schema, so renaming one there needs the matching edit here.
  p.blank().add("**EXECUTION BLUEPRINT ENHANCEMENT (IMPORTANT):**");
  p.add(
      "The Execution Blueprint should be comprehensive and domain-tailored. Based on the "
      "detected domains, include relevant domain-specific details:");
  p.blank();
  p.add(
      "- **For Tech domain:** Include technologyStack (frontend, backend, database, "
      "infrastructure, devops), architecture approach, security considerations");
  p.add(
      "- **For Biology/Healthcare domain:** Include regulatoryPathway, labRequirements, "
      "clinicalTrialPhases, patentStrategy");
  p.add(
      "- **For Music/Audio domain:** Include distributionPlatforms, copyrightRequirements, "
      "equipmentRecommendations, royaltyStructure");
  p.add(
      "- **For Video/Film domain:** Include platformStrategy, equipmentNeeds, "
      "postProductionWorkflow, contentCalendar");
  p.add(
      "- **For Business domain:** Include businessModel, marketEntryStrategy, legalStructure, "
      "customerAcquisitionChannels");
  p.add(
      "- **For Social Media domain:** Include platformStrategies, contentCalendar, "
      "engagementTactics");

  p.blank().add("Additionally, enhance the blueprint with:");
  p.add(
      "- **skillsBreakdown:** Break down coreToolsSkills into specific skills with levels "
      "(Beginner/Intermediate/Advanced) and priorities (Critical/Important/Nice-to-have)");
  p.add(
      "- **toolRecommendations:** List specific tools with category, purpose, pricing (if "
      "applicable), alternatives, and when to use");
  p.add(
      "- **risksAndMitigation:** Identify 3-5 key risks with impact (High/Medium/Low), "
      "probability, and mitigation strategies");
  p.add(
      "- **successMetrics:** Define primary and secondary success metrics, including "
      "domain-specific KPIs");
  p.add("- **prerequisites:** List technical, legal, team, budget, and market prerequisites");
  p.add(
      "- **phaseBreakdown:** Break timeline into 3-5 phases with duration, key activities, "
      "deliverables, and dependencies");
  p.add(
      "- **resourceRecommendations:** Suggest specific tools, platforms, services, and learning "
      "resources with details");

  p.blank().add(
      "Make the blueprint actionable and tailored to the idea's domain(s). Be specific but "
      "concise.");
  p.add(
      "Prioritize brevity: Use bullet points, avoid repetition, focus on essential details "
      "only.");
  p.add("Keep descriptions to 2-3 sentences max per section.");
  return p.finish();
}

}  // namespace quillmere::ai
