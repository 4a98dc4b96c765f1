/*
 * Picks an idea's domains from keyword matches and declared skills, maps each domain name to a
 * template family, and supplies fixed content per family for offline answers. detectDomains yields
 * one to three domain names, familyOf groups those names into seven families, familyTemplate
 * returns the static template of a family, and domainSpecificDetails merges extra detail fields
 * for every family present. All of it is lookup over static tables and exact string comparison,
 * with no state kept between calls.
 */
#include "ai/offline/domain_profiles.h"

#include <algorithm>
#include <array>
#include <set>
#include <sstream>

#include "ai/fields.h"
#include "ai/offline/text_analysis.h"
#include "ai/vocabulary.h"

namespace quillmere::ai::offline {
namespace {

using store::Value;

// Keywords in the order of vocabulary::kDomains.
constexpr std::array<std::string_view, 23> kKeywords = {
    "app software platform web mobile api cloud code saas database website online digital tech "
    "device iot",
    "design designer creative art artist illustration brand branding visual ux ui graphic",
    "research strategy analysis study survey insight consulting",
    "sales funding investor investors fundraising pitch revenue crowdfunding",
    "marketing growth audience campaign seo advertising ads promotion",
    "ai ml llm prompt prompts gpt chatbot model models machine learning intelligence",
    "automation workflow workflows operations process robot robotics bots",
    "legal law lawyer contract contracts compliance regulation regulatory",
    "biology biotech biomedical lab genetic genome protein cells molecular",
    "music song songs audio album artist podcast sound beats musician",
    "video film movie youtube documentary filming editing animation",
    "social instagram tiktok content influencer creators community followers",
    "business startup entrepreneur company market customers b2b smb",
    "health healthcare medical patient patients doctor clinic hospital wellness therapy",
    "education learning students teachers school course courses tutoring training",
    "ecommerce shop store retail marketplace products sellers buyers",
    "game games gaming player players entertainment esports",
    "food restaurant recipe recipes beverage drink cooking meal meals kitchen",
    "fashion clothing apparel wear garment textile style",
    "property real estate rent rental housing tenants landlord",
    "finance fintech payment payments banking money invest investing budget loan",
    "energy solar sustainability sustainable green carbon climate recycling waste",
    "transport transportation logistics delivery shipping fleet vehicle vehicles mobility",
};

// Splits on whitespace, so two-word phrases in a keyword line, such as "real estate" or "machine
// learning", become separate keywords that each match a single word.
std::vector<std::string> split(std::string_view list) {
  std::vector<std::string> out;
  std::istringstream in{std::string(list)};
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// Builds a list Value of text elements for the detail fields below.
Value list(std::initializer_list<std::string_view> items) {
  Value::List out;
  for (auto item : items) out.emplace_back(item);
  return out;
}

}  // namespace

std::vector<std::string> detectDomains(const store::Value& idea) {
  std::string text;
  // A space follows each field, so the last word of one field and the first word of the next stay
  // apart; a field that is not text adds only the space.
  for (const char* field : {"title", "overview", "deliverables", "resourcesNeeded", "keyGoals"}) {
    text += textOf(idea, field) + " ";
  }
  // A set, so a word repeated in the text scores at most once for each keyword.
  std::set<std::string> tokens;
  for (auto& word : words(text)) tokens.insert(word);
  // Declared skills are compared with domain names exactly, not with keywords.
  auto named = textList(idea, "skillsRequired");

  std::vector<std::pair<int, std::size_t>> scored;
  // Keyword line i is scored against vocabulary::kDomains[i]: one point per keyword found among
  // the words, plus two when skillsRequired names that domain.
  for (std::size_t i = 0; i < kKeywords.size(); ++i) {
    int score = 0;
    for (auto& keyword : split(kKeywords[i])) score += tokens.contains(keyword) ? 1 : 0;
    // The two points for a declared skill outweigh a single keyword hit, so a named domain with
    // one hit (3) ranks above an unnamed one with two hits (2).
    if (std::find(named.begin(), named.end(), vocabulary::kDomains[i]) != named.end()) score += 2;
    // Domains with no points are left out, so an idea that matches nothing reaches the fallback
    // below.
    if (score > 0) scored.emplace_back(score, i);
  }
  // A stable sort by score, highest first, keeps ties in keyword-line order. Example: if the words
  // include mobile, app, song and students, the first line scores 2 and the tenth and fifteenth
  // lines score 1 each; all three are returned, the first line first, then the tenth before the
  // fifteenth.
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> out;
  // At most three domains are kept; a fourth that ties with the third is dropped because of its
  // later position.
  for (std::size_t i = 0; i < scored.size() && i < 3; ++i) {
    out.emplace_back(vocabulary::kDomains[scored[i].second]);
  }
  // The result is never empty: an idea with no keyword or skill match gets the business domain.
  if (out.empty()) out.emplace_back("Business & Entrepreneurship");
  return out;
}

Family familyOf(std::string_view domain) {
  // Exact, case-sensitive comparisons: a name not listed here, including one spelled differently,
  // falls through to kGeneral.
  if (domain == "Tech" || domain == "AI & Prompt Engineering" ||
      domain == "Automation & Operations" || domain == "Gaming & Entertainment" ||
      domain == "Finance & Fintech" || domain == "E-Commerce & Retail") {
    return Family::kTech;
  }
  if (domain == "Biology & Biomedical" || domain == "Healthcare & Medical") return Family::kHealth;
  if (domain == "Music & Audio") return Family::kMusic;
  if (domain == "Video & Film") return Family::kVideo;
  if (domain == "Social Media & Content" || domain == "Marketing & Growth") return Family::kSocial;
  if (domain == "Business & Entrepreneurship" || domain == "Sales & Funding" ||
      domain == "Strategy & Research" || domain == "Legal") {
    return Family::kBusiness;
  }
  return Family::kGeneral;
}

const FamilyTemplate& familyTemplate(Family family) {
  // Built once, on first use, as a function-local static. The array is indexed by the numeric
  // value of Family, so its entries must stay in the order of the enum's values. Each entry holds
  // a family's skills text, a suggested stack, three named features with descriptions, two risks,
  // an opportunity, a threat, a scaling note, a number, four skills and three tools with their
  // categories.
  static const std::array<FamilyTemplate, 7> templates = {{
      {"Product design, web or mobile development, databases, testing, deployment",
       "A web front end (React), a small API service (Node.js or Python), PostgreSQL, hosted "
       "on a managed cloud platform",
       {{"User accounts", "Sign-up and sign-in so users keep their own data."},
        {"Core workflow", "The one task the product exists for, end to end."},
        {"Usage dashboard", "A simple view of activity and results for the user."}},
       {"Building more features than the first users need", "Security or data-protection gaps"},
       "Growing demand for focused digital tools in this space",
       "Established platforms adding a similar feature",
       "Software scales at low marginal cost once the core works; new markets mostly need "
       "localisation and support.",
       7,
       {"Frontend development", "Backend development", "Database design", "Product design"},
       {{"GitHub", "Development"}, {"Figma", "Design"}, {"Docker", "Infrastructure"}}},
      {"Domain expertise, laboratory or clinical work, regulatory knowledge, data analysis",
       "A secure record-keeping application with audit trails; validated lab or clinical "
       "tooling",
       {{"Protocol definition", "A documented, repeatable procedure for the core method."},
        {"Secure data capture", "Recording results with privacy and audit trails."},
        {"Expert review", "A step where qualified professionals check the outcome."}},
       {"Long regulatory approval timelines", "Patient or sample data privacy obligations"},
       "Rising demand for accessible, evidence-based care and research tools",
       "Regulatory changes and incumbents with approved products",
       "Scaling follows approvals: each new market needs its own regulatory clearance.",
       5,
       {"Regulatory affairs", "Laboratory methods", "Clinical research", "Data analysis"},
       {{"Electronic lab notebook", "Research"},
        {"Statistical software (R)", "Analytics"},
        {"Secure cloud storage", "Infrastructure"}}},
      {"Composition and production, audio engineering, distribution, rights management",
       "A digital audio workstation, a distribution service and a simple artist website",
       {{"First release", "A finished track or episode ready to publish."},
        {"Distribution", "Publishing on the main streaming platforms."},
        {"Listener channel", "A place where listeners follow and support the work."}},
       {"Low per-stream revenue", "Copyright or sampling disputes"},
       "Direct-to-fan platforms and licensing for video and games",
       "Saturated release schedules on streaming platforms",
       "Grows through catalogue, audience and licensing rather than user numbers.",
       5,
       {"Music production", "Audio mixing", "Rights management", "Audience building"},
       {{"Digital audio workstation", "Production"},
        {"Music distributor", "Distribution"},
        {"Audio interface", "Equipment"}}},
      {"Scriptwriting, filming, editing, channel management",
       "Camera and audio kit, an editing suite and a publishing channel",
       {{"Pilot episode", "A first finished piece that shows the format."},
        {"Publishing channel", "A channel with a clear format and schedule."},
        {"Audience feedback loop", "Comments and analytics reviewed after each release."}},
       {"Inconsistent publishing cadence", "Platform algorithm changes"},
       "Strong demand for niche, high-quality video formats",
       "Large creators entering the same niche",
       "Scales with catalogue and audience; formats can be licensed or syndicated.",
       6,
       {"Scriptwriting", "Cinematography", "Video editing", "Channel analytics"},
       {{"Video editor", "Production"},
        {"Screen and camera kit", "Equipment"},
        {"Channel analytics", "Analytics"}}},
      {"Business planning, sales, finance, legal basics",
       "A simple website with sign-up, a CRM and spreadsheet-based financial tracking",
       {{"Offer definition", "A clear description of what is sold, to whom, at what price."},
        {"Customer pipeline", "A way to reach, track and convert first customers."},
        {"Delivery process", "A repeatable way to deliver the service or product."}},
       {"Unclear willingness to pay", "Cash-flow pressure before revenue"},
       "Underserved customer segments with clear pain points",
       "Competitors with larger budgets",
       "Grows by repeatable sales channels and partnerships; new regions need local presence.",
       6,
       {"Business planning", "Sales", "Financial modelling", "Negotiation"},
       {{"CRM", "Sales"}, {"Spreadsheet", "Finance"}, {"Website builder", "Marketing"}}},
      {"Content creation, community management, analytics, copywriting",
       "Scheduling and analytics tools across two or three social platforms",
       {{"Content pillars", "Three or four recurring themes the audience can expect."},
        {"Publishing schedule", "A calendar that keeps output regular."},
        {"Community engagement", "Replies, collaborations and feedback from followers."}},
       {"Audience growth plateaus", "Dependence on platform rules"},
       "Brands looking for authentic creators and communities",
       "Algorithm changes reducing organic reach",
       "Scales with audience and partnerships; content can be repurposed across platforms.",
       6,
       {"Content creation", "Copywriting", "Community management", "Social analytics"},
       {{"Post scheduler", "Marketing"},
        {"Design tool", "Design"},
        {"Link analytics", "Analytics"}}},
      {"Domain knowledge, project management, customer research, operations",
       "A simple website or app for orders or sign-ups, plus spreadsheets for operations",
       {{"Core offer", "The first version of the product or service."},
        {"Customer channel", "A way for first customers to find and order it."},
        {"Feedback collection", "Short surveys after each delivery."}},
       {"Operational costs higher than expected", "Slow early adoption"},
       "Local and niche markets with loyal customers",
       "Larger competitors and changing regulations",
       "Scales region by region; partnerships and franchising can widen reach.",
       5,
       {"Project management", "Operations", "Customer research", "Budgeting"},
       {{"Project board", "Planning"}, {"Spreadsheet", "Finance"}, {"Survey tool", "Research"}}},
  }};
  // Returns a reference into the static array, valid for the rest of the program.
  return templates[static_cast<std::size_t>(family)];
}

store::Value domainSpecificDetails(const std::vector<std::string>& domains) {
  // Families are collected in a set, so two domains of one family, such as Tech and Finance &
  // Fintech, add that family's fields only once.
  std::set<Family> families;
  for (const auto& domain : domains) families.insert(familyOf(domain));
  // An empty domain list, or domains that all map to kGeneral, give an empty map, since kGeneral
  // adds no fields.
  Value::Map details;
  // Each family present writes its own keys; apart from contentCalendar the families use distinct
  // keys, so one block never overwrites another.
  if (families.contains(Family::kTech)) {
    // The stack is a map from layer name to a list of suggested tools, not a single text.
    details["technologyStack"] = Value::Map{{"frontend", list({"React", "TypeScript"})},
                                            {"backend", list({"Node.js", "Python"})},
                                            {"database", list({"PostgreSQL"})},
                                            {"infrastructure", list({"Docker", "Managed cloud"})},
                                            {"devops", list({"Continuous integration"})}};
    details["architecture"] = "A modular monolith first; split services only when load demands";
    details["securityConsiderations"] =
        list({"Encrypt data in transit and at rest", "Least-privilege access",
              "Regular dependency updates"});
  }
  // Health covers both the biology and the healthcare domains and adds regulatory, laboratory,
  // trial and patent guidance.
  if (families.contains(Family::kHealth)) {
    details["regulatoryPathway"] =
        "Identify the device or treatment class early and plan the matching national approval";
    details["labRequirements"] = list({"Access to a certified laboratory", "Validated protocols"});
    // The trial phases are listed in order, from pre-clinical validation to the larger study.
    details["clinicalTrialPhases"] =
        list({"Pre-clinical validation", "Pilot study", "Larger controlled study"});
    details["patentStrategy"] = "File a provisional application before public disclosure";
  }
  if (families.contains(Family::kMusic)) {
    details["distributionPlatforms"] = list({"Major streaming services", "Artist website"});
    details["copyrightRequirements"] =
        list({"Register works with a rights society", "Clear all samples"});
    details["equipmentRecommendations"] =
        list({"Audio interface", "Studio monitors", "Condenser microphone"});
    details["royaltyStructure"] = "Written split sheets agreed before release";
  }
  // Video runs before social, so when both are present it claims contentCalendar first.
  if (families.contains(Family::kVideo)) {
    details["platformStrategy"] = list({"One primary long-form platform", "Short-form clips"});
    details["equipmentNeeds"] = list({"Camera", "Microphone", "Lighting kit"});
    details["postProductionWorkflow"] = "Rough cut, review, fine cut, colour and sound, publish";
    details["contentCalendar"] = "A fixed weekly or fortnightly release day";
  }
  // Business covers the business, sales, strategy and legal domains.
  if (families.contains(Family::kBusiness)) {
    details["businessModel"] = "Start with one paid offer for one customer segment";
    details["marketEntryStrategy"] = "Pilot with a small group of early customers, then expand";
    details["legalStructure"] = "A simple registered company once revenue starts";
    details["customerAcquisitionChannels"] = list({"Direct outreach", "Referrals", "Partnerships"});
  }
  if (families.contains(Family::kSocial)) {
    details["platformStrategies"] =
        list({"Pick two platforms that match the audience", "Repurpose each piece across both"});
    // When video is also present, its release-day calendar is kept and the three-posts text is not
    // written.
    if (!details.contains("contentCalendar")) {
      details["contentCalendar"] = "Three posts a week around fixed content pillars";
    }
    details["engagementTactics"] = list(
        {"Reply to every comment in the first hour", "Collaborate with creators of similar size"});
  }
  return details;
}

}  // namespace quillmere::ai::offline
