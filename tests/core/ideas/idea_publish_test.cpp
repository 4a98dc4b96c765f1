// publishIdea and saveIdeaDraft through the backend.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/ops_support/side_effects.h"
#include "idea_world.h"

namespace quillmere::testing {
namespace {

using store::Value;

// Fixture that records every XP award made while publishing, in call order, in awards_.
class PublishIdea : public IdeaWorld {
 protected:
  void SetUp() override {
    IdeaWorld::SetUp();
    // The transaction argument is ignored, so awards_ shows only what would be awarded, not what
    // is stored.
    backend_->sideEffects().awardXp =
        [this](store::Transaction&, const std::vector<core::ops_support::XpAward>& awards) {
          awards_.insert(awards_.end(), awards.begin(), awards.end());
        };
  }

  // Minimal valid publish record. Entries in extra overwrite or add keys; for example,
  // draft({{"title", "Changed"}}) keeps every other field.
  static Value::Map draft(Value::Map extra = {}) {
    Value::Map idea{{"title", "Solar Kiosk"},
                    {"overview", "Kiosks that charge phones."},
                    {"icUserId", "owner"},
                    {"skillsRequired", Value::List{"Energy & Sustainability"}},
                    {"progressStage", "Initial Team Building"},
                    {"progressPercentage", 5}};
    for (auto& [key, value] : extra) idea[key] = value;
    return idea;
  }
  // Sends idempotencyKey only when one is given, and calls as the owner expecting success.
  Value publish(Value::Map idea, std::string_view key = {}) {
    Value::Map data{{"idea", std::move(idea)}};
    if (!key.empty()) data["idempotencyKey"] = key;
    return ok("publishIdea", data, as("owner"));
  }

  std::vector<core::ops_support::XpAward> awards_;
};

TEST_F(PublishIdea, StoresTheIdeaWithItsDerivedFields) {
  auto result = publish(draft());
  auto id = result.find("id")->string();
  auto stored = idea(id);
  EXPECT_EQ(stored.find("status")->string(), "active");
  EXPECT_EQ(stored.find("visibility")->string(), "public");
  EXPECT_EQ(stored.find("reportCount")->integer(), 0);
  EXPECT_TRUE(stored.find("reportedBy")->list().empty());
  EXPECT_TRUE(stored.find("likes")->list().empty());
  EXPECT_EQ(stored.find("publicSummary")->string(), "Kiosks that charge phones.");
  // Without a buildingType the stored value is "default". The idea gets the next free address on
  // its street, here number 1.
  EXPECT_EQ(stored.find("buildingType")->string(), "default");
  EXPECT_EQ(stored.find("streetAddress")->string(), "Power Lane #1");
  EXPECT_EQ(stored.find("buildingNumber")->integer(), 1);
  EXPECT_TRUE(stored.find("aiReport")->isNull());
  EXPECT_TRUE(stored.find("researchLabVisibility")->find("resourceLibrary")->boolean());
  EXPECT_EQ(stored.find("createdAt")->type(), Value::Type::kTimestamp);
  EXPECT_EQ(result.find("title")->string(), "Solar Kiosk");
  const auto& keywords = stored.find("keywords")->list();
  // Keywords are lowercase words taken from the title, the overview and the skills. The skill
  // "Energy & Sustainability" contributes both "energy" and "sustainability".
  for (const char* word : {"solar", "kiosks", "charge", "energy", "sustainability"}) {
    EXPECT_NE(std::ranges::find(keywords, Value(word)), keywords.end()) << word;
  }
  ASSERT_EQ(awards_.size(), 1u);
  EXPECT_EQ(awards_[0].userId, "owner");
  // Each publish awards 100 XP to the owner.
  EXPECT_EQ(awards_[0].amount, 100);
  EXPECT_FALSE(awards_[0].checkVisionary);  // the owner already runs idea1
}

TEST_F(PublishIdea, TakesSummaryAndDomainsFromTheReportAndHonoursConfidentiality) {
  auto id = publish(draft({{"aiReport", Value::Map{{"summary", "Short."},
                                                   {"detectedDomains", Value::List{"Tech"}}}},
                           {"isConfidential", true},
                           {"buildingType", "healthcare"}}))
                .find("id")
                ->string();
  auto stored = idea(id);
  // The report's summary takes precedence over the overview, and its detectedDomains are stored
  // with the idea.
  EXPECT_EQ(stored.find("publicSummary")->string(), "Short.");
  EXPECT_EQ(stored.find("detectedDomains")->list().at(0).string(), "Tech");
  // isConfidential forces private visibility, and an explicit buildingType is kept.
  EXPECT_EQ(stored.find("visibility")->string(), "private");
  EXPECT_EQ(stored.find("buildingType")->string(), "healthcare");
  ASSERT_EQ(awards_.size(), 1u);
}

TEST_F(PublishIdea, NumbersBuildingsOnTheStreetWithoutReusingGaps) {
  for (int number : {1, 2, 7}) {
    // Tech Plaza numbers 1, 2 and 7 are taken, and one record has the non-numeric number "x".
    seed("ideas/tech" + std::to_string(number),
         Value::Map{{"streetAddress", "Tech Plaza #" + std::to_string(number)},
                    {"buildingNumber", number}});
  }
  seed("ideas/odd", Value::Map{{"streetAddress", "Tech Plaza #x"}, {"buildingNumber", "x"}});
  // With no skills the idea lands on Tech Plaza and takes the highest number plus one, 7 + 1 = 8.
  // The gaps 3 to 6 are not reused and "x" is ignored.
  auto id = publish(draft({{"skillsRequired", Value::List{}}})).find("id")->string();
  EXPECT_EQ(idea(id).find("streetAddress")->string(), "Tech Plaza #8");
  // A given address is kept.
  auto given = publish(draft({{"streetAddress", "Code Street #40"}, {"buildingNumber", 40}}));
  // A given address is stored as sent rather than recalculated.
  EXPECT_EQ(idea(given.find("id")->string()).find("streetAddress")->string(), "Code Street #40");
  EXPECT_FALSE(awards_.back().checkVisionary);  // no longer the first idea
}

TEST_F(PublishIdea, ARepeatedKeyReturnsTheFirstIdea) {
  // The second publish changes the title but reuses the key, so it returns the first idea
  // unchanged.
  auto first = publish(draft(), "key-0001-abcdef");
  auto again = publish(draft({{"title", "Changed"}}), "key-0001-abcdef");
  EXPECT_EQ(first.find("id")->string(), again.find("id")->string());
  EXPECT_EQ(again.find("title")->string(), "Solar Kiosk");
  // Only idea1 and one new idea exist, and no second award was made, so the repeat created
  // nothing.
  EXPECT_EQ(idsWhere("ideas", "icUserId", "owner").size(), 2u);  // idea1 and the new one
  EXPECT_EQ(awards_.size(), 1u);
  // Keys belong to their caller: another user's same key publishes anew.
  seed("users/member", Value::Map{{"displayName", "Member"}});
  // The same key under another caller creates a new idea and awards XP again. checkVisionary is
  // set because this is the member's first idea.
  auto theirs = ok(
      "publishIdea",
      Value::Map{{"idea", draft({{"icUserId", "member"}})}, {"idempotencyKey", "key-0001-abcdef"}},
      as("member"));
  EXPECT_NE(theirs.find("id")->string(), first.find("id")->string());
  ASSERT_EQ(awards_.size(), 2u);
  EXPECT_TRUE(awards_[1].checkVisionary);  // the member's first idea
}

TEST_F(PublishIdea, RefusesBadRecordsAndForeignOwners) {
  struct Case {
    Value::Map idea;
    std::string code;
  };
  // The first five cases are malformed: a prefilled likes list, the unknown field "secret", an
  // unknown stage, a text team size and a 600-character title. The last two claim another owner or
  // preset a team.
  const Case cases[] = {
      {draft({{"likes", Value::List{"owner"}}}), "invalid-argument"},
      {draft({{"secret", 1}}), "invalid-argument"},
      {draft({{"progressStage", "Almost done"}}), "invalid-argument"},
      {draft({{"maxTeamSize", "ten"}}), "invalid-argument"},
      {draft({{"title", std::string(600, 'x')}}), "invalid-argument"},
      {draft({{"icUserId", "stranger"}}), "permission-denied"},
      {draft({{"executorIds", Value::List{"stranger"}}}), "permission-denied"},
  };
  for (const auto& c : cases) {
    refused("publishIdea", Value::Map{{"idea", c.idea}}, as("owner"), c.code);
  }
  // A key containing a space and "!" is rejected before anything is written.
  refused("publishIdea", Value::Map{{"idea", draft()}, {"idempotencyKey", "bad key!"}}, as("owner"),
          "invalid-argument");
  // Every refusal left the owner with only idea1.
  EXPECT_EQ(idsWhere("ideas", "icUserId", "owner").size(), 1u);
}

TEST_F(PublishIdea, BannedAndRestrictedAccountsCannotCreateIdeas) {
  seed("users/owner", Value::Map{{"displayName", "Owner"}, {"isBanned", true}});
  // A ban blocks publishing with its own message.
  EXPECT_EQ(refused("publishIdea", Value::Map{{"idea", draft()}}, as("owner"), "permission-denied"),
            "Your account has been banned.");
  seed("users/owner", Value::Map{{"displayName", "Owner"},
                                 {"isRestricted", true},
                                 {"restrictions", Value::List{"create_ideas"}}});
  // A restriction that lists "create_ideas" also blocks publishing, with a different message.
  EXPECT_EQ(refused("publishIdea", Value::Map{{"idea", draft()}}, as("owner"), "permission-denied"),
            "Your account is restricted from creating ideas.");
  // The same restriction also blocks saving drafts.
  refused("saveIdeaDraft", Value::Map{{"fields", draft()}, {"ownerId", "owner"}}, as("owner"),
          "permission-denied");
}

TEST_F(PublishIdea, AnOwnerHasAtMostFiveActiveIdeas) {
  // idea1 is active; a draft and an archived idea do not count.
  seed("ideas/archived", Value::Map{{"icUserId", "owner"}, {"status", "archived"}});
  seed("ideas/draft", Value::Map{{"icUserId", "owner"}, {"status", "draft"}});
  // idea1 plus four new ideas makes five active ideas. The draft and the archived idea are not
  // counted.
  for (int i = 0; i < 4; ++i) publish(draft());
  EXPECT_EQ(
      refused("publishIdea", Value::Map{{"idea", draft()}}, as("owner"), "failed-precondition"),
      "You have reached the limit of 5 active ideas. Archive an existing idea to free up a "
      "slot.");
  // The refused sixth publish made no award, so only the four successful ones count.
  EXPECT_EQ(awards_.size(), 4u);

  // Archiving one frees a slot; a repeated key returns its idea even at the limit.
  seed("ideas/idea1", Value::Map{{"icUserId", "owner"}, {"status", "archived"}});
  // Archiving idea1 lowers the count to four, so one more publish fits. Its key then returns the
  // same idea even though five are active again.
  auto last = publish(draft(), "key-0002-abcdef");
  EXPECT_EQ(publish(draft(), "key-0002-abcdef").find("id")->string(), last.find("id")->string());
  // A new unkeyed publish is still refused at five.
  refused("publishIdea", Value::Map{{"idea", draft()}}, as("owner"), "failed-precondition");

  // Bringing an archived idea back counts as well, whoever asks; an active one stays as it is.
  auto reactivate = Value::Map{{"ideaId", "archived"}, {"status", "active"}};
  // Reactivating an archived idea counts toward the limit, and the refusal applies to an admin as
  // well.
  EXPECT_EQ(refused("updateIdeaStatus", reactivate, as("owner"), "failed-precondition"),
            "You have reached the limit of 5 active ideas. Archive an existing idea to free up a "
            "slot.");
  refused("updateIdeaStatus", reactivate, asAdmin("admin"), "failed-precondition");
  EXPECT_EQ(read("ideas/archived")->find("status")->string(), "archived");
  // Setting an already active idea to active succeeds without being counted. Archiving it then
  // frees a slot for the reactivation below.
  ok("updateIdeaStatus", Value::Map{{"ideaId", last.find("id")->string()}, {"status", "active"}},
     as("owner"));
  ok("updateIdeaStatus", Value::Map{{"ideaId", last.find("id")->string()}, {"status", "archived"}},
     as("owner"));
  ok("updateIdeaStatus", reactivate, as("owner"));
  EXPECT_EQ(read("ideas/archived")->find("status")->string(), "active");
}

TEST_F(PublishIdea, DraftsAreCreatedThenUpdatedInPlace) {
  auto id = ok("saveIdeaDraft",
               Value::Map{{"fields", Value::Map{{"title", "Half an idea"}}}, {"ownerId", "owner"}},
               as("owner"))
                .string();
  auto stored = idea(id);
  // A new draft is private, starts at the first progress stage with 1 percent, and is owned by the
  // caller.
  EXPECT_EQ(stored.find("status")->string(), "draft");
  EXPECT_EQ(stored.find("visibility")->string(), "private");
  EXPECT_EQ(stored.find("progressStage")->string(), "Idea Collection, Analysis & Blueprint");
  EXPECT_EQ(stored.find("progressPercentage")->integer(), 1);
  EXPECT_EQ(stored.find("icUserId")->string(), "owner");

  // "Half an idea" yields each word's first three letters plus the whole word: hal and half, ide
  // and idea. The two-letter "an" yields nothing.
  EXPECT_EQ(*stored.find("keywords"), Value(Value::List{"hal", "half", "ide", "idea"}));

  // A draft stays private whatever the form says; its keywords follow its texts.
  auto again = ok("saveIdeaDraft",
                  Value::Map{{"fields", Value::Map{{"overview", "More"}, {"visibility", "public"}}},
                             {"ownerId", "owner"},
                             {"draftId", id}},
                  as("owner"));
  // Passing draftId updates that same draft. Its fields merge, so the title stays while the
  // overview changes, and a requested public visibility is ignored.
  EXPECT_EQ(again.string(), id);
  EXPECT_EQ(idea(id).find("overview")->string(), "More");
  EXPECT_EQ(idea(id).find("title")->string(), "Half an idea");
  EXPECT_EQ(idea(id).find("visibility")->string(), "private");
  // The new overview "More" adds mor and more to the keywords.
  EXPECT_EQ(*idea(id).find("keywords"),
            Value(Value::List{"hal", "half", "ide", "idea", "mor", "more"}));
  // Someone else's draft, or acting as someone else, is refused.
  refused("saveIdeaDraft",
          Value::Map{{"fields", Value::Map{}}, {"ownerId", "stranger"}, {"draftId", id}},
          as("stranger"), "permission-denied");
  // Acting for the owner under another user's token is refused even when creating a new draft.
  refused("saveIdeaDraft", Value::Map{{"fields", Value::Map{}}, {"ownerId", "owner"}},
          as("stranger"), "permission-denied");
}

TEST_F(PublishIdea, APublishedIdeaCannotBeOverwrittenAsADraft) {
  // The idea is published first, so the draft save below targets an active idea.
  auto id = std::string(publish(draft()).find("id")->string());
  // Saving "as a draft" would otherwise empty the team and unpublish the idea.
  EXPECT_EQ(refused("saveIdeaDraft",
                    Value::Map{{"fields", Value::Map{{"executorIds", Value::List{}}}},
                               {"ownerId", "owner"},
                               {"draftId", id}},
                    as("owner"), "permission-denied"),
            "Only a draft can be saved as a draft.");
  // The refused save left the idea published and active.
  EXPECT_EQ(idea(id).find("status")->string(), "active");
}

}  // namespace
}  // namespace quillmere::testing
