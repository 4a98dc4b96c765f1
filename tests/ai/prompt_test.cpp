// The prompts against their templates: the field cuts, "N/A" fields, the
// attachment block and the stage variants of the report prompt, and the
// line formats of the smaller operations.
#include <gtest/gtest.h>

#include "ai/operations/assistant.h"
#include "ai/operations/idea_report.h"
#include "ai/operations/monetization.h"
#include "ai/operations/planning.h"
#include "ai/operations/research_sweep.h"
#include "ai/schema.h"

namespace quillmere::ai {
namespace {

using store::Value;

// Tells whether part occurs anywhere in text.
bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The base idea always has the title Tide and the stage Initial Team Building. Any field passed in
// overrides or adds to these.
Value idea(Value::Map fields) {
  Value::Map base{{"title", "Tide"}, {"progressStage", "Initial Team Building"}};
  for (auto& [key, value] : fields) base[key] = value;
  return base;
}

TEST(ReportPromptTest, CutsLongFieldsAtTheirLimits) {
  struct Case {
    std::string field, label;
    std::size_t limit;
  };
  for (const auto& c : std::vector<Case>{{"overview", "Overview", 2000},
                                         {"deliverables", "Deliverables", 1000},
                                         {"resourcesNeeded", "Resources", 1000},
                                         {"keyGoals", "Goals", 500}}) {
    SCOPED_TRACE(c.field);
    // At exactly the limit, the field is sent whole, quoted and indented four spaces.
    auto exact = ideaReportPrompt(idea({{c.field, std::string(c.limit, 'q')}}), false);
    EXPECT_TRUE(has(exact, "    " + c.label + ": \"" + std::string(c.limit, 'q') + "\"\n"));
    // One character over, the field is cut to the limit and "..." is appended. A 2001-character
    // overview, for example, sends 2000 characters plus "...", so the Z never appears.
    auto longer = ideaReportPrompt(idea({{c.field, std::string(c.limit, 'q') + "Z"}}), false);
    EXPECT_TRUE(has(longer, c.label + ": \"" + std::string(c.limit, 'q') + "...\"\n"));
    EXPECT_FALSE(has(longer, "qZ"));
  }
}

// The limit counts UTF-8 characters, not bytes.
TEST(ReportPromptTest, CountsCharactersNotBytes) {
  // 2000 rupee signs are 6000 bytes but 2000 characters: sent whole.
  std::string rupees;
  for (int i = 0; i < 2000; ++i) rupees += "₹";
  auto prompt = ideaReportPrompt(idea({{"overview", rupees}}), false);
  EXPECT_TRUE(has(prompt, "Overview: \"" + rupees + "\"\n"));
  auto longer = ideaReportPrompt(idea({{"overview", rupees + "₹"}}), false);
  EXPECT_TRUE(has(longer, "Overview: \"" + rupees + "...\""));
}

TEST(ReportPromptTest, MissingFieldsAreNAOrEmpty) {
  auto prompt = ideaReportPrompt(idea({}), false);
  // Missing Overview, Deliverables and Resources give empty quotes. Missing Goals, Skills,
  // Commitment and Deadline give "N/A". A missing contributorInvolvement gives No.
  for (const char* line : {"    Overview: \"\"\n", "    Deliverables: \"\"\n",
                           "    Resources: \"\"\n", "    Goals: \"N/A\"\n", "    Skills: \"N/A\"\n",
                           "    Commitment: \"N/A\"\n", "    Deadline: \"N/A\"\n",
                           "    IC Involvement: No\n", "    Stage: \"Initial Team Building\"\n"}) {
    EXPECT_TRUE(has(prompt, line)) << line;
  }
  auto filled =
      ideaReportPrompt(idea({{"skillsRequired", Value::List{Value("Tech"), Value("Legal")}},
                             {"contributorInvolvement", true}}),
                       false);
  // A skills list is joined with ", ".
  EXPECT_TRUE(has(filled, "    Skills: \"Tech, Legal\"\n"));
  EXPECT_TRUE(has(filled, "    IC Involvement: Yes\n"));
}

TEST(ReportPromptTest, AttachmentBlockOnlyWithAttachments) {
  // An empty attachment list adds no block.
  auto none = ideaReportPrompt(idea({{"attachments", Value::List{}}}), false);
  EXPECT_FALSE(has(none, "files have been attached"));
  // Each attachment is listed as its name with its type. The type comes from "type" or "mimeType",
  // and a non-string type prints as unknown. The block follows the IC Involvement line after two
  // blank lines, and the data member is never sent.
  auto some = ideaReportPrompt(
      idea({{"attachments",
             Value::List{Value::Map{{"name", "plan.pdf"}, {"type", "application/pdf"}},
                         Value::Map{{"name", "logo.png"}, {"mimeType", "image/png"}},
                         Value::Map{{"name", "notes"}, {"type", 5}, {"data", "SECRET"}}}}}),
      false);
  EXPECT_TRUE(has(some,
                  "    IC Involvement: No\n\n\n    The following files have been attached for "
                  "context (file content is not available, only names and types):\n"
                  "- plan.pdf (application/pdf)\n- logo.png (image/png)\n- notes (unknown)\n"));
  EXPECT_FALSE(has(some, "SECRET"));
}

TEST(ReportPromptTest, FourStageVariants) {
  struct Case {
    std::string stage, scoring;
    bool opening;
  };
  // Five stages share four scoring texts. MVP Development and Monetization both use the
  // later-stage text, and the Monetization case checks only its start. Only the Idea Collection
  // stage adds the opening sentence.
  const std::vector<Case> cases = {
      {"Idea Collection, Analysis & Blueprint", "**CRITICAL:** This idea is in \"Idea Collection\"",
       true},
      {"Initial Team Building", "This idea is in \"Team Building\" stage - still early.", false},
      {"Execution Prep & Research Phase", "This idea is in \"Research\" stage - planning phase.",
       false},
      {"MVP Development",
       "This idea is in a later stage. Execution Readiness should reflect "
       "actual readiness (7-10).",
       false},
      {"Monetization", "This idea is in a later stage.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    auto prompt = ideaReportPrompt(idea({{"progressStage", c.stage}}), false);
    EXPECT_TRUE(has(prompt, "2. **Stage-Appropriate Scoring** - " + c.scoring));
    EXPECT_EQ(has(prompt, "The idea is in the 'Idea Collection' stage"), c.opening);
  }
}

TEST(ReportPromptTest, OpeningLineNamesTheMode) {
  auto first = ideaReportPrompt(idea({}), false);
  // The first line must match exactly, including its trailing space.
  EXPECT_EQ(first.substr(0, first.find('\n')),
            "    As a venture catalyst for \"Quillmere,\" analyze this idea and generate a "
            "comprehensive report. Provide a structured analysis in JSON format based on the "
            "defined schema. Evaluate the concept's potential and provide actionable feedback. ");
  // Passing true for re-analysis adds a sentence to that first line.
  auto again = ideaReportPrompt(idea({}), true);
  EXPECT_TRUE(has(again.substr(0, again.find('\n')), "This is a re-analysis request."));
}

TEST(ReportSchemaTest, ListsMembersInOrderWithDomains) {
  const auto& schema = ideaReportSchema();
  // The schema has 20 members in declaration order, summary first and scoringContext last. 19 of
  // them are required.
  ASSERT_EQ(schema.properties.size(), 20u);
  EXPECT_EQ(schema.properties.front().first, "summary");
  EXPECT_EQ(schema.properties.back().first, "scoringContext");
  EXPECT_EQ(schema.required.size(), 19u);
  const auto* domains = schema.member("detectedDomains");
  ASSERT_TRUE(domains);
  EXPECT_TRUE(has(domains->description, "Use exact domain names: Tech, Creative & Design, "));
  EXPECT_TRUE(has(domains->description, "Energy & Sustainability, Transportation & Logistics."));
  auto json = schemaToGeminiJson(schema);
  // The Gemini JSON keeps declaration order, and the JSON Schema form uses the lowercase type
  // "object".
  EXPECT_LT(json.find("\"summary\""), json.find("\"problemStatement\""));
  EXPECT_TRUE(has(schemaToJsonSchema(schema), "\"type\":\"object\""));
}

TEST(SmallPromptsTest, LineFormats) {
  auto similar = similarityPrompt(
      Value::Map{{"title", "Tide"}, {"overview", "Tide tables"}},
      Value::List{Value::Map{{"id", "i1"}, {"title", "Moon"}, {"overview", "Lunar"}}});
  // Existing ideas are listed with their ID. The new idea is listed by title.
  EXPECT_TRUE(has(similar, "        - ID: i1, Title: \"Moon\", Overview: \"Lunar\"\n"));
  EXPECT_TRUE(has(similar, "        - Title: \"Tide\"\n"));

  auto tasks = roadmapTasksPrompt(Value::Map{{"action", "Build"}, {"deliverable", "App"}});
  EXPECT_TRUE(has(tasks, "- Action: \"Build\"\n    - Deliverable: \"App\""));

  // The ids u1 and ghost check how assignees are named. A known id prints its displayName and an
  // unknown id prints Unknown. A task with no assignees prints Unassigned.
  auto chat = chatbotPrompt(
      Value::Map{{"title", "Tide"}, {"overview", "O"}, {"progressPercentage", 35}},
      Value::List{Value::Map{{"description", "Draw"},
                             {"status", "todo"},
                             {"assigneeIds", Value::List{Value("u1"), Value("ghost")}}},
                  Value::Map{{"description", "Ship"}, {"status", "done"}}},
      Value::List{Value::Map{{"id", "u1"}, {"displayName", "Ada"}}}, "What next?");
  EXPECT_TRUE(has(chat, "      - Current Progress: 35% complete.\n"));
  EXPECT_TRUE(has(chat,
                  "- Draw (Status: todo, Assigned to: Ada, Unknown)\n- Ship (Status: done, "
                  "Assigned to: Unassigned)"));
  EXPECT_TRUE(has(chat, "The user has just asked the following question: \"What next?\""));

  auto money = monetizationPrompt(
      Value::Map{{"title", "Tide"}, {"aiReport", Value::Map{{"targetAudience", "Sailors"}}}}, 3, 0);
  // Target Audience comes from the idea's aiReport. Team size and revenue print as given, and
  // Domains falls back to N/A.
  EXPECT_TRUE(has(money, "        Target Audience: \"Sailors\"\n"));
  EXPECT_TRUE(has(money, "        Team Size: 3\n        Current Revenue: 0\n        Domains: N/A"));
  // Without an aiReport, the audience is "N/A". A fractional revenue prints with its decimals, as
  // 1500.5.
  auto no_report = monetizationPrompt(Value::Map{{"title", "Tide"}}, 2, 1500.5);
  EXPECT_TRUE(has(no_report, "Target Audience: \"N/A\""));
  EXPECT_TRUE(has(no_report, "Current Revenue: 1500.5"));

  // When no skills are given, the sweep prompt shows empty quotes rather than N/A.
  auto sweep = researchSweepPrompt(Value::Map{{"title", "Tide"}});
  EXPECT_TRUE(has(sweep, "- Skills/Domains: \"\"\n"));
}

}  // namespace
}  // namespace quillmere::ai
