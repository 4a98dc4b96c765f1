// The monetization hub's writes: votes, comments, revenue and cost lines and
// the recommended models, each changing only its own part of `financials`,
// so members writing at the same moment all keep what they wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <thread>

#include "idea_world.h"

namespace quillmere::testing {
namespace {

using store::Value;

// Fixture whose tests all start from idea1 with known financials: a plan of "keep me", the
// recommended models "subs" and "ads", and one comment "c0" in the "pricing" section.
class IdeaFinancials : public IdeaWorld {
 protected:
  void SetUp() override {
    IdeaWorld::SetUp();
    // Runs after the base SetUp, and SimultaneousWritersAllSurvive calls seedIdea again to reset
    // idea1 before each round.
    seedIdea();
  }

  void seedIdea() {
    auto record = ideaRecord();
    // Each seeded field is a marker for later checks. Writes must leave the plan untouched, votes
    // may only target "subs" or "ads", and comment c0 must still be present after any operation.
    record["financials"] = Value::Map{
        {"monetizationPlan", "keep me"},
        {"recommendedModels",
         Value::List{Value::Map{{"id", "subs"}, {"name", "Subscriptions"}},
                     Value::Map{{"id", "ads"}, {"name", "Advertising"}}}},
        {"comments", Value::List{Value::Map{{"id", "c0"}, {"section", "pricing"}, {"content", "Old"}}}},
    };
    // The seed replaces the whole record, so a second call also wipes any modelVotes, revenue or
    // cost lines written earlier.
    seed("ideas/idea1", record);
  }

  // Reads idea() again on each call, so it reflects the latest write. It dereferences without a
  // null check, so it assumes the financials field exists.
  Value financials() { return *idea().find("financials"); }

  // Payload for voteOnMonetizationModel. The idea is always idea1, and kind is passed through
  // unchecked so tests can send invalid values.
  static Value vote(std::string_view uid, std::string_view model, std::string_view kind) {
    return Value::Map{{"ideaId", "idea1"}, {"userId", uid}, {"modelId", model}, {"vote", kind}};
  }
  static Value comment(std::string_view uid, std::string_view content) {
    return Value::Map{{"ideaId", "idea1"}, {"userId", uid}, {"content", content}};
  }
  // Revenue line whose id doubles as its name, so a line can be named by a single string.
  static Value revenue(std::string_view id, double amount, std::string_view category) {
    return Value::Map{{"id", id}, {"name", id}, {"amount", amount}, {"category", category}};
  }
  static Value cost(std::string_view id, double amount, bool recurring) {
    return Value::Map{{"id", id}, {"name", id}, {"amount", amount}, {"recurring", recurring}};
  }
  // Payload for saveFinanceEntries. Revenue takes upsert and remove lists, while costs take only
  // upsert; omitted lists are sent as empty lists.
  static Value entries(Value::List revenue_upsert, Value::List cost_upsert = {},
                       Value::List revenue_remove = {}) {
    return Value::Map{
        {"ideaId", "idea1"},
        {"revenueStreams", Value::Map{{"upsert", revenue_upsert}, {"remove", revenue_remove}}},
        {"costStructure", Value::Map{{"upsert", cost_upsert}}}};
  }

  // The user's vote on the model, "" when none.
  std::string voteOf(std::string_view uid, std::string_view model) {
    // Copies the record into a local first, so the votes pointer refers to an object that lives
    // through the loop. If modelVotes is missing, the result is "" (no vote).
    const auto record = financials();
    const auto* votes = record.find("modelVotes");
    if (!votes) return "";
    // Returns the first entry matching both user and model. A vote on another model by the same
    // user does not match.
    for (const auto& entry : votes->list()) {
      if (entry.find("userId")->string() == uid && entry.find("modelId")->string() == model) {
        return entry.find("vote")->string();
      }
    }
    return "";
  }

  // Ids come back in stored order, so comparisons also check order. A missing field gives an empty
  // vector.
  std::vector<std::string> idsIn(std::string_view field) {
    std::vector<std::string> ids;
    const auto record = financials();
    if (const auto* list = record.find(field)) {
      for (const auto& entry : list->list()) ids.push_back(entry.find("id")->string());
    }
    return ids;
  }
};

// Each step is one vote by "stranger" on "subs"; the vote left afterwards.
TEST_F(IdeaFinancials, VotesToggleAndChange) {
  struct Step {
    std::string_view kind;
    std::string_view left;
  };
  // Expected trace: upvote sets it, a second upvote clears it, a third sets it again, downvote
  // replaces it, and a repeated downvote clears it.
  const Step steps[] = {{"upvote", "upvote"},
                        {"upvote", ""},
                        {"upvote", "upvote"},
                        {"downvote", "downvote"},
                        {"downvote", ""}};
  for (const auto& step : steps) {
    ok("voteOnMonetizationModel", vote("stranger", "subs", step.kind), as("stranger"));
    EXPECT_EQ(voteOf("stranger", "subs"), step.left) << step.kind;
  }
  // The last step cleared the vote, yet updatedBy is still "stranger", so even a clearing vote
  // stamps the writer. The vote also left the plan untouched.
  EXPECT_EQ(financials().find("updatedBy")->string(), "stranger");
  EXPECT_EQ(financials().find("monetizationPlan")->string(), "keep me");
}

TEST_F(IdeaFinancials, ChangingAVoteKeepsItsCreationTime) {
  ok("voteOnMonetizationModel", vote("member", "ads", "upvote"), as("member"));
  // Captured before the change, so the comparison below shows that the edit keeps the original
  // createdAt.
  auto created = financials().find("modelVotes")->list()[0].find("createdAt")->string();
  ok("voteOnMonetizationModel", vote("member", "ads", "downvote"), as("member"));
  const auto record = financials();
  const auto& votes = record.find("modelVotes")->list();
  // Changing a vote replaces the existing entry rather than appending a second entry for the same
  // user and model.
  ASSERT_EQ(votes.size(), 1u);
  EXPECT_EQ(votes[0].find("vote")->string(), "downvote");
  EXPECT_EQ(votes[0].find("createdAt")->string(), created);
}

TEST_F(IdeaFinancials, RefusesBadVotesAndComments) {
  struct Case {
    std::string_view operation;
    Value data;
    std::string_view token;
    std::string_view code;
  };
  // Cases in order: a model id outside recommendedModels, a vote kind that is neither upvote nor
  // downvote, the owner's token sent with userId "member", a whitespace-only comment, the owner
  // commenting as "member", and an idea id that does not exist.
  const Case cases[] = {
      {"voteOnMonetizationModel", vote("member", "gone", "upvote"), "token-of-member",
       "failed-precondition"},
      {"voteOnMonetizationModel", vote("member", "subs", "love"), "token-of-member",
       "invalid-argument"},
      {"voteOnMonetizationModel", vote("member", "subs", "upvote"), "token-of-owner",
       "permission-denied"},
      {"addFinancialsComment", comment("member", "   \n "), "token-of-member", "invalid-argument"},
      {"addFinancialsComment", comment("member", "Hi"), "token-of-owner", "permission-denied"},
      {"addFinancialsComment",
       Value::Map{{"ideaId", "missing"}, {"userId", "member"}, {"content", "Hi"}},
       "token-of-member", "not-found"},
  };
  for (const auto& c : cases) refused(c.operation, c.data, c.token, c.code);
  // After every refusal nothing was written: modelVotes was never created and the comments still
  // hold only c0.
  EXPECT_EQ(financials().find("modelVotes"), nullptr);
  EXPECT_EQ(idsIn("comments"), std::vector<std::string>{"c0"});
}

TEST_F(IdeaFinancials, CommentsCarryTheProfileNameAndKeepOtherSections) {
  // The content is sent with surrounding spaces. The stored copy is trimmed, takes userName from
  // the caller's profile, gets the section "pathways" because none was sent, and gets a fresh
  // 36-character id.
  auto stored = ok("addFinancialsComment", comment("stranger", "  Ads first?  "), as("stranger"));
  EXPECT_EQ(stored.find("content")->string(), "Ads first?");
  EXPECT_EQ(stored.find("userName")->string(), "Stranger");
  EXPECT_EQ(stored.find("section")->string(), "pathways");
  EXPECT_EQ(stored.find("id")->string().size(), 36u);
  // The new comment is appended after the seeded c0, not inserted before it.
  EXPECT_EQ(idsIn("comments"),
            (std::vector<std::string>{"c0", stored.find("id")->string()}));
}

// Revenue of 100 (recurring), 50 (subscription) and 30 (one-time): MRR 150, ARR 1800.
TEST_F(IdeaFinancials, LinesMergeByIdAndRecomputeRecurringRevenue) {
  ok("saveFinanceEntries",
     entries({revenue("a", 100, "recurring"), revenue("b", 50, "subscription"),
              revenue("c", 30, "one-time")},
             {cost("x", 40, true), cost("y", 60, false)}),
     as("member"));
  auto record = financials();
  // MRR counts the recurring and subscription lines but not the one-time line: 100 + 50 = 150. ARR
  // is 150 × 12 = 1800.
  EXPECT_EQ(record.find("currentMRR")->number(), 150);
  EXPECT_EQ(record.find("currentARR")->number(), 1800);
  // Cost y keeps recurring false as sent. Cost x, sent without a category, is stored with
  // "Operations".
  EXPECT_EQ(record.find("costStructure")->list()[1].find("recurring")->boolean(), false);
  EXPECT_EQ(record.find("costStructure")->list()[0].find("category")->string(), "Operations");

  // A second save changes "a", removes "b" and adds "d"; "c" and the costs stay.
  ok("saveFinanceEntries",
     entries({revenue("a", 10, "recurring"), revenue("d", 5, "subscription")}, {}, {"b"}),
     as("owner"));
  // Lines merge by id: "a" is updated in place, "b" is removed, "c" stays and "d" is appended,
  // giving a, c, d.
  EXPECT_EQ(idsIn("revenueStreams"), (std::vector<std::string>{"a", "c", "d"}));
  // The cost upsert list was empty, so the costs from the first save stay as they were.
  EXPECT_EQ(idsIn("costStructure"), (std::vector<std::string>{"x", "y"}));
  // MRR is recomputed from the merged lines: 10 from "a" plus 5 from "d" gives 15. The one-time
  // "c" is still excluded.
  EXPECT_EQ(financials().find("currentMRR")->number(), 15);
  EXPECT_EQ(financials().find("updatedBy")->string(), "owner");
}

TEST_F(IdeaFinancials, RefusesMalformedLinesAndOutsiders) {
  // Cases in order: a text amount, the unknown category "gift", an id containing a slash, the
  // extra field "script", a text recurring flag, a cost type of "sometimes", and a "replace" key
  // in place of upsert and remove.
  const Value bad_lines[] = {
      entries({Value::Map{{"id", "a"}, {"amount", "ten"}}}),
      entries({Value::Map{{"id", "a"}, {"category", "gift"}}}),
      entries({Value::Map{{"id", "a/b"}}}),
      entries({Value::Map{{"id", "a"}, {"script", "<b>"}}}),
      entries({}, {Value::Map{{"id", "x"}, {"recurring", "yes"}}}),
      entries({}, {Value::Map{{"id", "x"}, {"type", "sometimes"}}}),
      Value::Map{{"ideaId", "idea1"}, {"revenueStreams", Value::Map{{"replace", Value::List{}}}}},
  };
  for (const auto& data : bad_lines) {
    refused("saveFinanceEntries", data, as("member"), "invalid-argument");
  }
  // "stranger" is not on the team, so the same calls that succeed for members are refused here.
  refused("saveFinanceEntries", entries({revenue("a", 1, "recurring")}), as("stranger"),
          "permission-denied");
  refused("saveMonetizationModels",
          Value::Map{{"ideaId", "idea1"}, {"models", Value::List{Value::Map{{"id", "m"}}}}},
          as("stranger"), "permission-denied");
  // None of the refused calls created revenueStreams.
  EXPECT_EQ(financials().find("revenueStreams"), nullptr);
}

TEST_F(IdeaFinancials, NewModelsKeepVotesAndComments) {
  ok("voteOnMonetizationModel", vote("member", "subs", "upvote"), as("member"));
  // The editor's save replaces recommendedModels wholesale with "lic". The member's vote on "subs"
  // is kept even though "subs" is no longer recommended.
  ok("saveMonetizationModels",
     Value::Map{{"ideaId", "idea1"},
                {"models", Value::List{Value::Map{{"id", "lic"}, {"name", "Licensing"}}}}},
     as("editor"));
  EXPECT_EQ(idsIn("recommendedModels"), std::vector<std::string>{"lic"});
  EXPECT_EQ(voteOf("member", "subs"), "upvote");
  EXPECT_EQ(idsIn("comments"), std::vector<std::string>{"c0"});
}

// Members vote, comment and add lines all at the same moment: every one of
// them is stored, whichever transaction commits first.
TEST_F(IdeaFinancials, SimultaneousWritersAllSurvive) {
  // Three rounds give the racing transactions several chances to interleave differently. Each
  // round reseeds idea1 first.
  for (int round = 0; round < 3; ++round) {
    seedIdea();
    struct Writer {
      std::string_view uid;
      std::string_view operation;
      Value data;
    };
    // Seven writers touch four different parts of financials, and member and editor each issue two
    // overlapping calls. A write that replaced the whole map would lose the others' data.
    const std::vector<Writer> writers = {
        {"member", "voteOnMonetizationModel", vote("member", "subs", "upvote")},
        {"editor", "voteOnMonetizationModel", vote("editor", "subs", "downvote")},
        {"stranger", "voteOnMonetizationModel", vote("stranger", "ads", "upvote")},
        {"member", "addFinancialsComment", comment("member", "Subscriptions fit.")},
        {"editor", "addFinancialsComment", comment("editor", "Ads are noisy.")},
        {"owner", "saveFinanceEntries", entries({revenue("o", 1, "recurring")})},
        {"member", "saveFinanceEntries", entries({}, {cost("m", 2, true)})},
    };
    // Each thread writes only its own slot, so no locking is needed. An empty string means that
    // call succeeded.
    std::vector<std::string> failures(writers.size());
    // The latch counts one arrival per writer, so no call starts until every thread is ready. This
    // makes the writes overlap instead of running in creation order.
    std::latch ready(static_cast<std::ptrdiff_t>(writers.size()));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < writers.size(); ++i) {
      // Captures i by value and the rest by reference. The referenced locals outlive the threads
      // because they are joined below.
      threads.emplace_back([&, i] {
        ready.arrive_and_wait();
        auto outcome = call(writers[i].operation, writers[i].data, as(writers[i].uid));
        if (!outcome.ok) failures[i] = outcome.code + ": " + outcome.message;
      });
    }
    // All threads are joined before failures and the store are read, so every write has finished.
    for (auto& thread : threads) thread.join();
    for (const auto& failure : failures) EXPECT_EQ(failure, "") << "round " << round;

    EXPECT_EQ(voteOf("member", "subs"), "upvote") << "round " << round;
    EXPECT_EQ(voteOf("editor", "subs"), "downvote") << "round " << round;
    EXPECT_EQ(voteOf("stranger", "ads"), "upvote") << "round " << round;
    std::vector<std::string> contents;
    const auto record = financials();
    for (const auto& entry : record.find("comments")->list()) {
      contents.push_back(entry.find("content")->string());
    }
    // Sorted because the stored order of comments depends on which transaction committed first.
    std::ranges::sort(contents);
    EXPECT_EQ(contents, (std::vector<std::string>{"Ads are noisy.", "Old", "Subscriptions fit."}))
        << "round " << round;
    // The owner's revenue line "o" and the member's cost line "m" were saved at the same moment
    // and both survive.
    EXPECT_EQ(idsIn("revenueStreams"), std::vector<std::string>{"o"}) << "round " << round;
    EXPECT_EQ(idsIn("costStructure"), std::vector<std::string>{"m"}) << "round " << round;
  }
}

TEST_F(IdeaFinancials, UpdateIdeaNoLongerRewritesTheRecord) {
  // Financials can no longer be sent through updateIdea, even by the owner, and the refused call
  // leaves the plan as seeded.
  refused("updateIdea",
          Value::Map{{"ideaId", "idea1"}, {"fields", Value::Map{{"financials", Value::Map{}}}}},
          as("owner"), "invalid-argument");
  EXPECT_EQ(financials().find("monetizationPlan")->string(), "keep me");
}

}  // namespace
}  // namespace quillmere::testing
