// Who may call each idea operation: every operation as a signed-out visitor,
// a guest, a stranger, a member, an editor, the owner and an administrator.
// Each row runs on a fresh world, so earlier calls cannot change the answer.
#include <gtest/gtest.h>

#include "idea_world.h"

namespace quillmere::testing {
namespace {

using store::Value;

// Indexes kWhoNames, kWhoUid and each row's allowed array; kWhoCount (7) sizes those arrays.
enum Who { kVisitor, kGuest, kStranger, kMember, kEditor, kOwner, kAdmin, kWhoCount };
constexpr const char* kWhoNames[] = {"signed-out", "guest", "stranger", "member",
                                     "editor",     "owner", "admin"};
// The signed-out visitor has an empty uid. The test passes "nobody" to the row's data for it
// instead.
constexpr const char* kWhoUid[] = {"", "guest", "stranger", "member", "editor", "owner", "admin"};

// One operation: the data it is called with and, for each role in Who order, whether the call must
// succeed.
struct Row {
  const char* operation;
  // The data for an acting user `uid` (the caller's own id).
  std::function<Value(const std::string& uid)> data;
  std::array<bool, kWhoCount> allowed;  // signed-out, guest, stranger, member, editor, owner, admin
};

// Adds ideaId "idea1", overwriting any ideaId already in the fields, so every idea-scoped row aims
// at the seeded idea.
Value::Map on(Value::Map fields) {
  fields["ideaId"] = "idea1";
  return fields;
}

const std::vector<Row>& rows() {
  // Function-local static, so it is built once and shared by the test and the parameter-name
  // generator.
  static const std::vector<Row> table = {
      {"publishIdea",
       [](const std::string& uid) {
         // The caller names itself as icUserId, so each role publishes on its own behalf.
         return Value::Map{{"idea", Value::Map{{"title", "T"}, {"icUserId", uid}}}};
       },
       {false, false, true, true, true, true, true}},
      {"saveIdeaDraft",
       [](const std::string& uid) {
         return Value::Map{{"fields", Value::Map{{"title", "T"}}}, {"ownerId", uid}};
       },
       {false, false, true, true, true, true, true}},
      {"updateIdea",
       [](const std::string&) {
         // Administrators are not allowed to edit the fields, although they may change status and
         // delete.
         return on({{"fields", Value::Map{{"title", "N"}}}});
       },
       {false, false, false, false, true, true, false}},
      {"updateIdeaStatus",
       [](const std::string&) {
         return on({{"status", "archived"}});
       },
       {false, false, false, false, false, true, true}},
      {"updateIdeaProgressStage",
       [](const std::string&) {
         return on({{"stage", "MVP Development"}});
       },
       {false, false, false, false, true, true, false}},
      {"updateIdeaReport",
       [](const std::string&) {
         return on({{"report", Value::Map{}}});
       },
       {false, false, false, false, true, true, false}},
      {"updateExecutionRoadmap",
       [](const std::string&) {
         return on({{"roadmap", Value::List{}}});
       },
       {false, false, false, false, true, true, false}},
      {"deleteIdea",
       [](const std::string&) { return on({}); },
       {false, false, false, false, false, true, true}},
      {"reportIdea",
       [](const std::string& uid) {
         return on({{"userId", uid}});
       },
       {false, false, true, true, true, true, true}},
      {"voteOnIdea",
       [](const std::string& uid) {
         return on({{"userId", uid}, {"voteType", "like"}});
       },
       {false, false, true, true, true, true, true}},
      {"joinIdea",
       [](const std::string& uid) {
         return on({{"userId", uid}});
       },
       // members are already in (allowed, nothing happens); the owner cannot join
       {false, false, true, true, true, false, true}},
      {"requestToJoinIdea",
       [](const std::string& uid) {
         return on({{"userId", uid}});
       },
       {false, false, true, false, false, false, true}},
      {"leaveIdea",
       [](const std::string& uid) {
         return on({{"userId", uid}});
       },
       {false, false, false, true, true, false, false}},
      {"approveJoinRequest",
       [](const std::string& uid) {
         // "other" is the pending requester that reseed puts into requestedExecutorIds. The caller
         // names itself as approver.
         return on({{"requesterId", "other"}, {"approverId", uid}});
       },
       {false, false, false, false, true, true, false}},
      {"declineJoinRequest",
       [](const std::string&) {
         return on({{"requesterId", "other"}});
       },
       {false, false, false, false, true, true, false}},
      {"inviteToIdea",
       [](const std::string& uid) {
         return on({{"inviteeId", "other"}, {"inviterId", uid}});
       },
       {false, false, false, false, true, true, false}},
      {"acceptInvitation",
       [](const std::string& uid) {
         return on({{"userId", uid}});
       },
       {false, false, false, false, false, false, false}},
      {"saveIcPlan",
       [](const std::string& uid) {
         return on({{"plan", Value::Map{}}, {"propose", false}, {"proposerId", uid}});
       },
       {false, false, false, false, true, true, false}},
      {"voteOnPlan",
       [](const std::string& uid) {
         // reseed leaves a proposed icPlan, so there is a plan to vote on. Plan votes are open to
         // members, editors and the owner only.
         return on({{"userId", uid}, {"vote", "approve"}});
       },
       {false, false, false, true, true, true, false}},
  };
  return table;
}

// Parameterized by row index into rows(); each instance checks all seven roles for one operation.
class IdeaAccessMatrix : public IdeaWorld, public ::testing::WithParamInterface<std::size_t> {
 protected:
  void SetUp() override {
    IdeaWorld::SetUp();
    reseed();
  }
  // Profiles and the idea as at the start (earlier callers may have changed them).
  void reseed() {
    // Every profile, "other" included, since the approve, decline and invite rows name that user.
    for (const char* uid : {"owner", "member", "editor", "stranger", "admin", "guest", "other"}) {
      seed(std::string("users/") + uid, Value::Map{{"displayName", uid}});
    }
    auto record = ideaRecord();
    // A pending request from "other" and a proposed plan give the join-request and plan-vote rows
    // something to act on.
    record["requestedExecutorIds"] = Value::List{"other"};
    record["icPlan"] = Value::Map{{"status", "proposed"}};
    seed("ideas/idea1", record);
  }
};

TEST_P(IdeaAccessMatrix, Operation) {
  const auto& row = rows()[GetParam()];
  // reseed before each role, so one success (say the owner's deleteIdea) cannot change the next
  // role's answer.
  for (int who = 0; who < kWhoCount; ++who) {
    reseed();
    std::string uid = kWhoUid[who];
    std::string token = who == kVisitor ? ""
                        : who == kGuest ? asGuest(uid)
                        : who == kAdmin ? asAdmin(uid)
                                        : as(uid);
    // kWhoUid is empty for the visitor, so "nobody" fills the data's user fields.
    auto outcome = call(row.operation, row.data(uid.empty() ? "nobody" : uid), token);
    EXPECT_EQ(outcome.ok, row.allowed[who]) << row.operation << " as " << kWhoNames[who] << ": "
                                            << outcome.code << " " << outcome.message;
    // A refusal must be an access or state refusal, so a row whose data is simply malformed
    // (invalid-argument) fails instead of passing as denied.
    if (!row.allowed[who] && !outcome.ok) {
      EXPECT_TRUE(outcome.code == "permission-denied" || outcome.code == "failed-precondition")
          << row.operation << " as " << kWhoNames[who] << ": " << outcome.code;
    }
  }
}

// The range end must equal the table size; CoversEveryRow checks 19 too, so a new row needs both
// changed. Operation names become parameter names and must stay unique.
INSTANTIATE_TEST_SUITE_P(IdeaOperations, IdeaAccessMatrix, ::testing::Range<std::size_t>(0, 19),
                         [](const auto& info) {
                           return std::string(rows()[info.param].operation);
                         });

TEST(IdeaAccessMatrixTable, CoversEveryRow) { EXPECT_EQ(rows().size(), 19u); }

}  // namespace
}  // namespace quillmere::testing
