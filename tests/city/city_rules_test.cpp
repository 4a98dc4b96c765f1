// Street addresses, building types, search keywords and activity search texts.
#include <gtest/gtest.h>

#include "city/activity_log.h"
#include "city/street_address.h"
#include "core/ideas/building_types.h"
#include "core/search_keywords.h"
#include "ops_fixture.h"

namespace quillmere {
namespace {

using store::Value;

TEST(StreetAddress, EveryDomainLandsOnItsStreet) {
  const std::pair<const char*, const char*> cases[] = {
      {"Tech", "Tech Plaza"},
      {"Creative & Design", "Design Drive"},
      {"Strategy & Research", "Research Road"},
      {"Sales & Funding", "Business Boulevard"},
      {"Marketing & Growth", "Brand Boulevard"},
      {"AI & Prompt Engineering", "AI Avenue"},
      {"Automation & Operations", "Workflow Boulevard"},
      {"Legal", "Compliance Court"},
      {"Biology & Biomedical", "Lab Lane"},
      {"Music & Audio", "Melody Lane"},
      {"Video & Film", "Production Plaza"},
      {"Social Media & Content", "Media Plaza"},
      {"Business & Entrepreneurship", "Startup Street"},
      {"Healthcare & Medical", "Clinic Lane"},
      {"Education & Learning", "Academy Street"},
      {"E-Commerce & Retail", "Retail Boulevard"},
      {"Gaming & Entertainment", "Entertainment Boulevard"},
      {"Food & Beverage", "Food Avenue"},
      {"Fashion & Apparel", "Boutique Lane"},
      {"Real Estate & Property", "Real Estate Avenue"},
      {"Finance & Fintech", "Capital Road"},
      {"Energy & Sustainability", "Power Lane"},
      {"Transportation & Logistics", "Delivery Road"},
      {"", "Idea Street"},
      {"ab", "Idea Street"},    // 97 + 98 = 195, 195 % 5 = 0
      {"b", "Innovation Way"},  // 98 % 5 = 3
  };
  for (const auto& [domain, street] : cases) {
    EXPECT_EQ(city::getStreetNameForDomain(domain), street) << domain;
  }
  EXPECT_EQ(city::generateStreetAddress("Tech", 3), "Tech Plaza #3");
}

TEST(StreetAddress, NextNumberIsAfterTheLargest) {
  EXPECT_EQ(city::getNextBuildingNumber({}), 1);
  const std::int64_t used[] = {1, 2, 7};
  EXPECT_EQ(city::getNextBuildingNumber(used), 8);
}

TEST(BuildingTypes, DefaultFollowsTheFirstDomainOnly) {
  using core::ideas::getDefaultBuildingType;
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"Tech"}, "tech"},
      {{"AI & Prompt Engineering"}, "tech"},
      {{"Automation & Operations"}, "tech"},
      {{"Creative & Design"}, "creative"},
      {{"Marketing & Growth"}, "creative"},
      {{"Strategy & Research"}, "research"},
      {{"Sales & Funding"}, "business"},
      {{"Legal", "Tech"}, "legal"},
      {{"Healthcare & Medical"}, "default"},
      {{"Business & Entrepreneurship"}, "default"},
      {{}, "default"},
  };
  for (const auto& [domains, type] : cases) EXPECT_EQ(getDefaultBuildingType(domains), type);
  std::vector<std::string> tech{"Tech"};
  EXPECT_EQ(core::ideas::getBuildingTypeForIdea("legal", tech), "legal");
  EXPECT_EQ(core::ideas::getBuildingTypeForIdea(std::nullopt, tech), "tech");
  EXPECT_EQ(core::ideas::getBuildingTypeDisplayName("research"), "Research Dome");
  EXPECT_EQ(core::ideas::getBuildingTypeDisplayName("castle"), "Building");
  EXPECT_EQ(core::ideas::getBuildingTypeDescription("castle"), "Standard building");
}

TEST(Keywords, PrefixesOfKeptWordsInFirstMetOrder) {
  EXPECT_EQ(core::buildKeywords({"The big idea"}),
            (std::vector<std::string>{"big", "ide", "idea"}));
  EXPECT_EQ(core::buildKeywords({Value::List{"Big-data", "with"}, 42, "BIG"}),
            (std::vector<std::string>{"big", "dat", "data"}));
}

TEST(ActivityLog, SearchTextByType) {
  const std::tuple<const char*, Value, const char*> cases[] = {
      {"progress", Value::Map{{"percentage", 40}, {"milestone", "MVP"}}, "Progress: 40% MVP"},
      {"progress", Value::Map{}, "Progress: 0% "},
      {"task", Value::Map{{"name", "Ship"}, {"status", "done"}}, "Task: Ship done"},
      {"team", Value::Map{{"action", "joined"}, {"memberName", "Ada"}}, "Team: joined Ada"},
      {"other", Value::Map{{"a", 1}}, "{\"a\":1}"},
  };
  for (const auto& [type, payload, text] : cases) {
    EXPECT_EQ(city::buildSearchableText(type, payload), text) << type;
  }
}

class ActivityLogStore : public testing::OpsFixture {};

TEST_F(ActivityLogStore, AFailedEntryLeavesTheStampAndRaisesNothing) {
  seed("ideas/i1", Value::Map{{"title", "T"}});
  // An id that is no valid path segment makes the entry fail.
  EXPECT_NO_THROW(city::logActivity(backend_->store(), "bad/id", "team", "u1", {}));
  city::logActivity(backend_->store(), "i1", "progress", "u1",
                    Value::Map{{"percentage", 40}, {"milestone", "MVP"}});
  EXPECT_EQ(read("ideas/i1")->find("lastActivityAt")->type(), Value::Type::kTimestamp);
}

TEST_F(ActivityLogStore, BuildingTypeOperationsAnswerEveryone) {
  EXPECT_EQ(ok("getDefaultBuildingType", Value::Map{{"domains", Value::List{"Legal"}}},
               std::string(kSignedOut))
                .string(),
            ok("getBuildingTypeForIdea", Value::Map{{"domains", Value::List{"Legal"}}},
               std::string(kSignedOut))
                .string());
  EXPECT_EQ(ok("getBuildingTypeForIdea", Value::Map{{"domains", Value::List{"Sales & Funding"}}},
               std::string(kSignedOut))
                .string(),
            "business");
  refused("getBuildingTypeForIdea", Value::Map{{"chosenType", "castle"}}, std::string(kSignedOut),
          "invalid-argument");
}

}  // namespace
}  // namespace quillmere
