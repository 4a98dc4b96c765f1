// The answer schema of generateIdeaReport: members in the order the model
// sees them, with their descriptions.
#include "ai/operations/idea_report.h"
#include "ai/vocabulary.h"

namespace quillmere::ai {
namespace {

using S = Schema;

// Shorthand for an array of strings. The description defaults to empty, which the resource
// recommendation items use for their pros and cons lists.
S strings(std::string description = {}) { return S::array(S::string(), std::move(description)); }

// Joins vocabulary::kDomains in their stored order with a comma and space, putting the separator
// before every entry except the first. Entries A, B and C give "A, B, C", and an empty list gives
// an empty string. The result is embedded in the detectedDomains description.
std::string domainList() {
  std::string out;
  for (std::size_t i = 0; i < vocabulary::kDomains.size(); ++i) {
    if (i) out += ", ";
    out += vocabulary::kDomains[i];
  }
  return out;
}

// Six integer scores, all required. The 0-10 range lives only in each description, since
// S::integer is given nothing but description text here.
S scoresSchema() {
  return S::object(
      {
          {"originality", S::integer("Score from 0-10 for Originality/Innovation.")},
          {"feasibility", S::integer("Score from 0-10 for Feasibility.")},
          {"marketPotential", S::integer("Score from 0-10 for Market Potential.")},
          {"scalability", S::integer("Score from 0-10 for Scalability.")},
          {"profitabilityImpact", S::integer("Score from 0-10 for Profitability/impact.")},
          {"executionReadiness", S::integer("Score from 0-10 for Execution Readiness.")},
      },
      {"originality", "feasibility", "marketPotential", "scalability", "profitabilityImpact",
       "executionReadiness"});
}

// Mirrors scoresSchema key for key, all required, so each score gets a justification. Adding a
// score means adding it to both objects and to the required lists of both.
S ratingDescriptionsSchema() {
  return S::object(
      {
          {"originality", S::string("A brief justification for the originality score.")},
          {"feasibility", S::string("A brief justification for the feasibility score.")},
          {"marketPotential", S::string("A brief justification for the market potential score.")},
          {"scalability", S::string("A brief justification for the scalability score.")},
          {"profitabilityImpact",
           S::string("A brief justification for the Profitability/impact score.")},
          {"executionReadiness",
           S::string("A brief justification for the execution readiness score.")},
      },
      {"originality", "feasibility", "marketPotential", "scalability", "profitabilityImpact",
       "executionReadiness"});
}

// Domain-specific blueprint details, all optional because of the empty required list, so the model
// fills only the fields for the domains it detects. The description passed last tells the model
// the same.
S domainSpecificDetailsSchema() {
  // Nested stack object, also with no required members, so any subset of the five technology lists
  // may appear.
  auto technology_stack = S::object(
      {
          {"frontend", strings("Frontend technologies (e.g., React, Vue, Angular)")},
          {"backend", strings("Backend technologies (e.g., Node.js, Python, Java)")},
          {"database", strings("Database technologies (e.g., PostgreSQL, MongoDB)")},
          {"infrastructure", strings("Infrastructure tools (e.g., AWS, Docker, Kubernetes)")},
          {"devops", strings("DevOps tools (e.g., GitHub Actions, Jenkins)")},
      },
      {}, "For Tech domain: Technology stack recommendations");
  // contentCalendar is a single member shared by Video/Film and Social Media, matching how the
  // report prompt lists it under both domains.
  return S::object(
      {
          {"technologyStack", technology_stack},
          {"architecture",
           S::string("For Tech domain: Architecture approach (e.g., microservices, monolith, "
                     "serverless)")},
          {"securityConsiderations", strings("For Tech domain: Security considerations")},
          {"regulatoryPathway",
           S::string("For Healthcare/Biology domain: Regulatory pathway (e.g., FDA, EMA)")},
          {"labRequirements", strings("For Healthcare/Biology domain: Lab requirements")},
          {"clinicalTrialPhases", strings("For Healthcare/Biology domain: Clinical trial phases")},
          {"patentStrategy", S::string("For Healthcare/Biology domain: Patent strategy")},
          {"distributionPlatforms",
           strings("For Music/Audio domain: Distribution platforms (e.g., Spotify, Apple Music)")},
          {"copyrightRequirements", strings("For Music/Audio domain: Copyright requirements")},
          {"equipmentRecommendations",
           strings("For Music/Audio domain: Equipment recommendations")},
          {"royaltyStructure", S::string("For Music/Audio domain: Royalty structure")},
          {"platformStrategy",
           strings("For Video/Film domain: Platform strategy (e.g., YouTube, TikTok)")},
          {"equipmentNeeds", strings("For Video/Film domain: Equipment needs")},
          {"postProductionWorkflow", S::string("For Video/Film domain: Post-production workflow")},
          {"contentCalendar",
           S::string("For Video/Film or Social Media domain: Content calendar approach")},
          {"businessModel", S::string("For Business domain: Business model")},
          {"marketEntryStrategy", S::string("For Business domain: Market entry strategy")},
          {"legalStructure", S::string("For Business domain: Legal structure recommendations")},
          {"customerAcquisitionChannels",
           strings("For Business domain: Customer acquisition channels")},
          {"platformStrategies", strings("For Social Media domain: Platform-specific strategies")},
          {"engagementTactics", strings("For Social Media domain: Engagement tactics")},
      },
      {}, "Domain-specific execution details. Include relevant fields based on detected domains.");
}

// Builds the blueprint object. The eight core members in the required list must be present, while
// the domain details and the seven enhancement members (skills, tools, risks, metrics,
// prerequisites, phases, resources) are optional.
S executionBlueprintSchema() {
  // Every skill entry must carry all three members. Level and priority are free strings whose
  // allowed values are given only in their descriptions.
  auto skills = S::array(
      S::object({{"skill", S::string("Specific skill name")},
                 {"level", S::string("Required proficiency level: Beginner, Intermediate, or "
                                     "Advanced")},
                 {"priority", S::string("Priority: Critical, Important, or Nice-to-have")}},
                {"skill", "level", "priority"}),
      "Break down coreToolsSkills into specific skills with levels and priorities");
  // Only tool, category and purpose are required; pricing, alternatives and whenToUse may be
  // absent from any entry.
  auto tools = S::array(
      S::object({{"tool", S::string("Tool name")},
                 {"category", S::string("Tool category (e.g., Development, Design, Analytics)")},
                 {"purpose", S::string("What the tool is used for")},
                 {"pricing", S::string("Pricing information (e.g., Free, $10/month, Enterprise)")},
                 {"alternatives", strings("Alternative tools")},
                 {"whenToUse", S::string("When to use this tool")}},
                {"tool", "category", "purpose"}),
      "Specific tool recommendations with details");
  // The domainSpecific flag is the only optional member of a risk. Impact and probability are
  // plain strings, not enumerations.
  auto risks =
      S::array(S::object({{"risk", S::string("Risk description")},
                          {"impact", S::string("Impact level: High, Medium, or Low")},
                          {"probability", S::string("Probability: High, Medium, or Low")},
                          {"mitigation", S::string("Mitigation strategy")},
                          {"domainSpecific", S::boolean("Whether this risk is domain-specific")}},
                         {"risk", "impact", "probability", "mitigation"}),
               "Key risks with mitigation strategies");
  // Metrics object with no required members. Domain KPIs are modelled as an array of metric and
  // value pairs, both required in each pair, rather than as an open map.
  auto metrics = S::object(
      {{"primary", strings("Primary success metrics")},
       {"secondary", strings("Secondary success metrics")},
       {"domainSpecific", S::array(S::object({{"metric", S::string("Metric name")},
                                              {"value", S::string("Metric value or target")}},
                                             {"metric", "value"}),
                                   "Domain-specific metrics as key-value pairs")}},
      {}, "Success metrics and KPIs");
  // Five optional string lists, one for each prerequisite area the report prompt names.
  auto prerequisites = S::object({{"technical", strings("Technical prerequisites")},
                                  {"legal", strings("Legal prerequisites")},
                                  {"team", strings("Team prerequisites")},
                                  {"budget", strings("Budget prerequisites")},
                                  {"market", strings("Market prerequisites")}},
                                 {}, "Prerequisites before starting execution");
  // dependencies is the only optional member of a phase; the three-to-five phase count appears in
  // the prompt, not in this schema.
  auto phases =
      S::array(S::object({{"phase", S::string("Phase name")},
                          {"duration", S::string("Phase duration (e.g., 2 weeks, 1 month)")},
                          {"keyActivities", strings("Key activities in this phase")},
                          {"deliverables", strings("Deliverables for this phase")},
                          {"dependencies", strings("Dependencies for this phase")}},
                         {"phase", "duration", "keyActivities", "deliverables"}),
               "Detailed phase breakdown of the timeline");
  // Four optional lists of small objects whose members mostly carry no description. Each item
  // requires its first two members, for example name and purpose for tools and platforms, while
  // url stays optional for learning resources.
  auto resources = S::object(
      {{"tools", S::array(S::object(
                     {{"name", S::string()}, {"purpose", S::string()}, {"pricing", S::string()}},
                     {"name", "purpose"}))},
       {"platforms", S::array(S::object({{"name", S::string()},
                                         {"purpose", S::string()},
                                         {"pros", strings()},
                                         {"cons", strings()}},
                                        {"name", "purpose"}))},
       {"services", S::array(S::object(
                        {{"name", S::string()}, {"whenToUse", S::string()}, {"cost", S::string()}},
                        {"name", "whenToUse"}))},
       {"learning",
        S::array(S::object({{"resource", S::string()},
                            {"type", S::string("Course, Documentation, Tutorial, Community, etc.")},
                            {"url", S::string()}},
                           {"resource", "type"}))}},
      {}, "Specific resource recommendations");
  // The budgetEstimate description repeats the rupee format the prompt asks for, with a worked
  // range as its example.
  return S::object(
      {
          {"goal", S::string("The primary goal of the project.")},
          {"timeline", S::string("Estimated project timeline (e.g., 3-6 months).")},
          {"complexity", S::string("Project complexity (e.g., Medium).")},
          {"budgetEstimate",
           S::string("A rough budget estimate in Indian Rupees (₹). Always use the format "
                     "₹X,XX,XXX - ₹Y,YY,YYY (e.g., ₹4,00,000 - ₹8,00,000).")},
          {"coreToolsSkills", S::string("Core tools and skills required.")},
          {"teamSize", S::string("Recommended team size (e.g., 2-3 people).")},
          {"expectedDeliverables", strings("A list of 3-5 key deliverables.")},
          {"scalingPotential", S::string("Future scope and scaling potential.")},
          {"domainSpecificDetails", domainSpecificDetailsSchema()},
          {"skillsBreakdown", skills},
          {"toolRecommendations", tools},
          {"risksAndMitigation", risks},
          {"successMetrics", metrics},
          {"prerequisites", prerequisites},
          {"phaseBreakdown", phases},
          {"resourceRecommendations", resources},
      },
      {"goal", "timeline", "complexity", "budgetEstimate", "coreToolsSkills", "teamSize",
       "expectedDeliverables", "scalingPotential"},
      "A high-level strategic overview of the project execution, enhanced with domain-specific "
      "details and actionable recommendations.");
}

// Top-level answer object. Members are listed in the order the model sees them, and all twenty
// except scoringContext are in the required list. timeline and complexity appear both here and
// inside executionBlueprint, and the top-level descriptions point to the blueprint copies.
S buildReportSchema() {
  // Every SWOT list is required; the two-to-three item counts are only in the descriptions.
  auto swot = S::object({{"strengths", strings("2-3 key strengths of the project.")},
                         {"weaknesses", strings("2-3 key weaknesses or areas for improvement.")},
                         {"opportunities", strings("2-3 potential market opportunities.")},
                         {"threats", strings("2-3 potential external threats or risks.")}},
                        {"strengths", "weaknesses", "opportunities", "threats"});
  // MVP details require all three members, and each core feature requires name, description and
  // priority.
  auto mvp = S::object(
      {{"coreFeatures",
        S::array(S::object({{"name", S::string("The name of the feature.")},
                            {"description", S::string("A brief description of what the feature "
                                                      "does.")},
                            {"priority", S::string("Priority of the feature (Must-have, "
                                                   "Should-have, Could-have).")}},
                           {"name", "description", "priority"}),
                 "A list of 3-5 core features for the MVP, with descriptions and priorities.")},
       {"techStack", S::string("Recommended technology stack for building the MVP.")},
       {"userFlow", S::string("A simplified primary user flow for the MVP.")}},
      {"coreFeatures", "techStack", "userFlow"},
      "A detailed breakdown of the Minimum Viable Product (MVP).");
  // Roadmap steps require all four members; the seven-step count is carried only by the
  // description and the prompt.
  auto roadmap = S::array(
      S::object({{"action", S::string("The main action or task for this step.")},
                 {"tools", S::string("Tools or skills needed for this step.")},
                 {"deliverable", S::string("The expected output or deliverable for this step.")},
                 {"duration", S::string("Estimated duration for this step (e.g., \"1 week\", "
                                        "\"10 days\").")}},
                {"action", "tools", "deliverable", "duration"}),
      "A 7-step execution roadmap.");
  // Six required phase summaries, one per key, matching the prompt's request for six summarized
  // phases.
  auto flowchart = S::object(
      {{"ideaIntakeValidation",
        S::string("Summary of the Idea Intake & Validation phase, focusing on basic validation "
                  "and finding product-market fit.")},
       {"planning", S::string("Summary of the Planning Phase.")},
       {"development", S::string("Summary of the Development Phase (Prototype).")},
       {"testingValidation", S::string("Summary of the Testing & Validation Phase.")},
       {"launchScaling", S::string("Summary of the Launch & Scaling Phase.")},
       {"monitoringRewards", S::string("Summary of the Monitoring & Rewards Phase.")}},
      {"ideaIntakeValidation", "planning", "development", "testingValidation", "launchScaling",
       "monitoringRewards"},
      "A summary for each of the 6 project phases.");
  // Scoring context with no required members. Its three notes correspond to the three bullets the
  // prompt gives under Scoring Context.
  auto scoring_context = S::object(
      {{"stageConsideration",
        S::string("Brief note on how the idea stage was considered in scoring (e.g., \"Execution "
                  "Readiness scored 5/10 as this is an early-stage idea still in formation\")")},
       {"domainConsideration",
        S::string("Brief note on how domain context was considered (e.g., \"Scalability scored "
                  "6/10 as Music domain has different scaling models\")")},
       {"scoreBenchmark",
        S::string("Comparison to similar ideas or domain average (e.g., \"Total score of 42/60 is "
                  "above average for Tech ideas in early stages\")")}},
      {}, "Context about how scoring was done for transparency and fairness");

  // totalScore is described as the sum of the six scores with a maximum of 60 (six criteria times
  // 10), yet it is a separate integer the model supplies. detectedDomains takes its allowed names
  // from domainList when this schema is built.
  return S::object(
      {
          {"summary",
           S::string("A concise summary of the idea and its core value proposition for preview "
                     "cards.")},
          {"problemStatement",
           S::string("A clear, concise statement of the problem the idea aims to solve.")},
          {"proposedSolution", S::string("A detailed description of the proposed solution.")},
          {"targetAudience",
           S::string("Description of the target audience and primary use cases.")},
          {"timeline",
           S::string("A brief, high-level analysis of the proposed timeline. Will be deprecated, "
                     "use executionBlueprint.timeline instead.")},
          {"complexity",
           S::string("An assessment of the project's complexity level. Will be deprecated, use "
                     "executionBlueprint.complexity instead.")},
          {"risks", strings("A list of 2-3 potential risks associated with the project.")},
          {"swot", swot},
          {"aiSuggestions",
           S::string("Actionable suggestions and strategic advice to improve the idea or its "
                     "execution plan.")},
          {"scores", scoresSchema()},
          {"ratingDescriptions", ratingDescriptionsSchema()},
          {"totalScore", S::integer("The sum of all six scores, out of a maximum of 60.")},
          {"aiVerdict",
           S::string("A final, one-sentence verdict on the idea (e.g., \"Highly Recommended\", "
                     "\"Promising but needs refinement\", \"High Risk, High Reward\").")},
          {"aiComment",
           S::string("A final, encouraging, and constructive comment from the AI analyst.")},
          {"mvpDetails", mvp},
          {"executionBlueprint", executionBlueprintSchema()},
          {"executionRoadmap", roadmap},
          {"executionFlowchart", flowchart},
          {"detectedDomains",
           strings("Array of 1-3 automatically detected domains this idea belongs to. Use exact "
                   "domain names: " +
                   domainList() + ".")},
          {"scoringContext", scoring_context},
      },
      {"summary", "problemStatement", "proposedSolution", "targetAudience", "timeline",
       "complexity", "risks", "swot", "aiSuggestions", "scores", "ratingDescriptions", "totalScore",
       "aiVerdict", "aiComment", "mvpDetails", "executionBlueprint", "executionRoadmap",
       "executionFlowchart", "detectedDomains"});
}

}  // namespace

// Builds the schema once, on the first call, as a function-local static; C++ runs that
// initialization only once even when first calls overlap. Every caller gets a reference to the
// same object for the rest of the program.
const Schema& ideaReportSchema() {
  static const Schema schema = buildReportSchema();
  return schema;
}

}  // namespace quillmere::ai
