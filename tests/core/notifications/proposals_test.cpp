// Collaboration proposals between two ideas.
#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "team_world.h"

namespace quillmere::testing {
namespace {

using store::Value;

// The helpers fix one direction, idea1 to idea2, with "owner" proposing and "other" answering, so
// each test states only what differs.
class Proposals : public TeamWorld {
 protected:
  // owner's "Moonshot" (idea1) proposes to other's "Sunrise" (idea2).
  void propose(std::string_view message = "Let's team up") {
    // Going through ok() means a refused proposal fails the calling test at once, rather than
    // showing up later as "no proposal found".
    ok("proposeCollaboration",
       Value::Map{{"fromIdeaId", "idea1"},
                  {"toIdeaId", "idea2"},
                  {"proposerId", "owner"},
                  {"message", message}},
       as("owner"));
  }
  // An empty token falls back to the owner's session. Passing as("other") queries from the
  // target's side. The result is a null Value when nothing is pending between the two ideas.
  Value pendingBetween(std::string_view token = {}) {
    return ok("findPendingProposalBetween",
              Value::Map{{"fromIdeaId", "idea1"}, {"toIdeaId", "idea2"}},
              token.empty() ? as("owner") : std::string(token));
  }
  // Always answers as "other", the owner of idea2.
  // AcceptingLinksBothIdeasOnceAndNotifiesTheProposer shows the proposer's own answer being
  // refused.
  Value answer(const std::string& id, std::string_view status) {
    return ok("updateProposalStatus",
              Value::Map{{"proposalId", id}, {"status", status}, {"userId", "other"}}, as("other"));
  }
};

TEST_F(Proposals, ProposingStoresAPendingProposalAndNotifiesTheTargetOwner) {
  EXPECT_TRUE(pendingBetween().isNull());
  propose();
  // Reading from the target's side also shows that the target owner may see a proposal they did
  // not write.
  auto found = pendingBetween(as("other"));  // the check the proposing views make first
  ASSERT_TRUE(found.isMap());
  EXPECT_EQ(found.find("status")->string(), "pending");
  EXPECT_EQ(found.find("proposingIcId")->string(), "owner");
  EXPECT_EQ(found.find("message")->string(), "Let's team up");
  // Exactly one notification, so one proposal does not fan out into several requests.
  auto sent = notificationsOf("other", "collaboration-request");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].find("message")->string(),
            "Owner (from \"Moonshot\") proposed a collaboration with your idea \"Sunrise\".");
  EXPECT_EQ(sent[0].find("link")->string(), "/idea/idea2");
  EXPECT_TRUE(pushesOf("other").empty());  // written in the proposal's batch: no push

  // Each of the three list queries sees the single proposal from its own angle: pending for the
  // target idea, sent from the source idea, and made by this proposer for the target.
  auto pending = ok("findPendingProposalsForIdea", Value::Map{{"ideaId", "idea2"}}, as("other"));
  EXPECT_EQ(pending.list().size(), 1u);
  auto from = ok("findProposalsFromIdea", Value::Map{{"ideaId", "idea1"}}, as("owner"));
  EXPECT_EQ(from.list().size(), 1u);
  auto mine = ok("findUserProposalsForIdea",
                 Value::Map{{"ideaId", "idea2"}, {"proposingIcId", "owner"}}, as("owner"));
  EXPECT_EQ(mine.list().size(), 1u);
  // A session with no stake in either idea is refused the pending list with permission-denied.
  refused("findPendingProposalsForIdea", Value::Map{{"ideaId", "idea2"}}, as("stranger"),
          "permission-denied");
}

TEST_F(Proposals, ProposingNeedsBothIdeasAndTheSourceOwner) {
  // A missing target idea is refused with not-found, and the message names idea or proposer
  // without saying which one is absent.
  EXPECT_EQ(refused("proposeCollaboration",
                    Value::Map{{"fromIdeaId", "idea1"},
                               {"toIdeaId", "missing"},
                               {"proposerId", "owner"},
                               {"message", "m"}},
                    as("owner"), "not-found"),
            "Could not find idea or proposer for collaboration.");
  // A proposer other than the source idea's owner is refused, even when using their own session.
  refused("proposeCollaboration",
          Value::Map{{"fromIdeaId", "idea1"},
                     {"toIdeaId", "idea2"},
                     {"proposerId", "member"},
                     {"message", "m"}},
          as("member"), "permission-denied");
  // Neither refusal left a proposal behind: a refused call writes nothing.
  EXPECT_TRUE(where("collaborationProposals", "toIdeaId", "idea2").empty());
}

TEST_F(Proposals, AcceptingLinksBothIdeasOnceAndNotifiesTheProposer) {
  propose();
  // The id is taken from the pending lookup, since propose() does not return one.
  auto id = pendingBetween().find("id")->string();
  refused("updateProposalStatus",
          Value::Map{{"proposalId", id}, {"status", "accepted"}, {"userId", "owner"}}, as("owner"),
          "permission-denied");  // the proposer cannot accept their own proposal
  answer(id, "accepted");
  // The answer is final: neither a repeat nor a change of mind is taken.
  for (std::string_view status : {"accepted", "declined"}) {
    // The same failed-precondition and message come back for a repeat accept and for a switch to
    // declined, so clients need only one branch for "already answered".
    EXPECT_EQ(refused("updateProposalStatus",
                      Value::Map{{"proposalId", id}, {"status", status}, {"userId", "other"}},
                      as("other"), "failed-precondition"),
              "This proposal has already been answered.");
  }
  // Each idea lists the other exactly once, even after the repeated accept attempt, so the link is
  // not appended twice.
  EXPECT_EQ(doc("ideas/idea1").find("collaboratingIdeaIds")->list(), Value::List{"idea2"});
  EXPECT_EQ(doc("ideas/idea2").find("collaboratingIdeaIds")->list(), Value::List{"idea1"});
  auto sent = notificationsOf("owner", "collaboration-accepted");
  // Only non-empty is asserted, so any further accepted notifications would not fail this test.
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].find("message")->string(),
            "Other accepted your collaboration proposal for \"Moonshot\".");
  EXPECT_EQ(sent[0].find("link")->string(), "/idea/idea1");
  EXPECT_EQ(doc("collaborationProposals/" + id).find("status")->string(), "accepted");
  // Once answered, the proposal no longer counts as pending between the two ideas.
  EXPECT_TRUE(pendingBetween().isNull());
  // An unknown proposal id is refused with not-found before any status rule is checked.
  EXPECT_EQ(refused("updateProposalStatus",
                    Value::Map{{"proposalId", "gone"}, {"status", "accepted"}, {"userId", "other"}},
                    as("other"), "not-found"),
            "Proposal not found.");
}

TEST_F(Proposals, DecliningWritesTheStatusAlone) {
  propose();
  auto id = pendingBetween().find("id")->string();
  answer(id, "declined");
  EXPECT_EQ(doc("collaborationProposals/" + id).find("status")->string(), "declined");
  // find returns null here: declining never creates collaboratingIdeaIds, not even as an empty
  // list.
  EXPECT_FALSE(doc("ideas/idea1").find("collaboratingIdeaIds"));
  EXPECT_TRUE(notificationsOf("owner", "collaboration-accepted").empty());
}

TEST_F(Proposals, AnswersRacingFromSeveralWindowsTakeExactlyOne) {
  // Accepts and declines sent at once: each finds the proposal pending only
  // if no other answer was stored before it, so exactly one is taken and the
  // links agree with the stored status.
  for (int round = 0; round < 10; ++round) {
    // Each round seeds its own pending proposal, race0 to race9, so a proposal answered in an
    // earlier round cannot turn the next round's answers away.
    seed("collaborationProposals/race" + std::to_string(round),
         Value::Map{{"fromIdeaId", "idea1"},
                    {"toIdeaId", "idea2"},
                    {"proposingIcId", "owner"},
                    {"message", "m"},
                    {"status", "pending"},
                    {"timestamp", "2026-01-01T00:00:00Z"}});
    // idea1 is rewritten without collaboratingIdeaIds, so a link left by an earlier round's accept
    // cannot satisfy the final check.
    seed("ideas/idea1", [&] {
      auto record = read("ideas/idea1")->map();
      record.erase("collaboratingIdeaIds");
      return record;
    }());
    const std::string id = "race" + std::to_string(round);
    // Each slot stays empty when its call is refused with failed-precondition, the expected loss.
    // It holds the status when the call wins, or "error: ..." for any other refusal, so an
    // unexpected error counts as an answer and breaks the count of one.
    std::vector<std::string> taken(12);
    // The latch count equals the thread count (12). Each arrive_and_wait blocks until all twelve
    // have arrived, so the calls start as close together as the scheduler allows.
    std::latch ready(static_cast<std::ptrdiff_t>(taken.size()));
    std::vector<std::thread> windows;
    for (std::size_t i = 0; i < taken.size(); ++i) {
      // Every thread captures by reference but writes only its own slot taken[i], so no lock is
      // needed.
      windows.emplace_back([&, i] {
        ready.arrive_and_wait();  // all send together
        // Even indices accept and odd ones decline, six of each, so either kind of answer can win.
        const char* status = i % 2 == 0 ? "accepted" : "declined";
        auto outcome = call("updateProposalStatus",
                            Value::Map{{"proposalId", id}, {"status", status}, {"userId", "other"}},
                            as("other"));
        if (outcome.ok) {
          taken[i] = status;
        } else if (outcome.code != "failed-precondition") {
          taken[i] = "error: " + outcome.message;
        }
      });
    }
    // Every thread is joined before `taken` is read, so all writes to it are complete.
    for (auto& window : windows) window.join();
    std::vector<std::string> answers;
    for (const auto& answer : taken) {
      if (!answer.empty()) answers.push_back(answer);
    }
    ASSERT_EQ(answers.size(), 1u) << "round " << round;
    // The stored status must match the winner. If, for example, thread 3 won with "declined", the
    // status reads declined and idea1 must carry no collaboratingIdeaIds.
    EXPECT_EQ(doc("collaborationProposals/" + id).find("status")->string(), answers[0]);
    EXPECT_EQ(doc("ideas/idea1").find("collaboratingIdeaIds") != nullptr, answers[0] == "accepted");
  }
}

TEST_F(Proposals, AFollowUpReplacesTheMessageAndTimeButKeepsTheStatus) {
  propose();
  auto before = pendingBetween();
  auto id = before.find("id")->string();
  // Only the proposer follows up, and this writes to the existing proposal rather than making a
  // new one.
  ok("followUpOnProposal",
     Value::Map{{"proposalId", id}, {"message", "Any news?"}, {"userId", "owner"}}, as("owner"));
  auto after = doc("collaborationProposals/" + id);
  EXPECT_EQ(after.find("message")->string(), "Any news?");
  EXPECT_EQ(after.find("status")->string(), "pending");
  // GE, not GT, so the test still passes when the follow-up's time equals the original's.
  EXPECT_GE(after.find("timestamp")->string(), before.find("timestamp")->string());
  EXPECT_EQ(notificationsOf("other", "collaboration-follow-up").at(0).find("message")->string(),
            "Owner sent a follow-up about the collaboration between \"Moonshot\" and \"Sunrise\".");
  // The target owner may not send follow-ups on a proposal they received.
  refused("followUpOnProposal",
          Value::Map{{"proposalId", id}, {"message", "Spam"}, {"userId", "other"}}, as("other"),
          "permission-denied");

  // idea2 is deleted through the store directly, bypassing operations, so the follow-up finds the
  // notification data missing.
  store::WriteBatch batch;
  batch.remove(store::DocumentPath::parse("ideas/idea2"));
  backend_->store().commit(batch);
  EXPECT_EQ(refused("followUpOnProposal",
                    Value::Map{{"proposalId", id}, {"message", "Later"}, {"userId", "owner"}},
                    as("owner"), "not-found"),
            "Could not find necessary data for follow-up notification.");
  // The message is still "Any news?", so the refused follow-up wrote nothing before it failed.
  EXPECT_EQ(doc("collaborationProposals/" + id).find("message")->string(), "Any news?");
}

}  // namespace
}  // namespace quillmere::testing
