// Who may call each operation: one row per operation, one column per kind of
// caller (signed out, guest, stranger, team member, editor, Idea Contributor,
// administrator). Every refusal is "permission-denied" and writes nothing the
// next row depends on (the world is seeded again for each call).
#include <gtest/gtest.h>

#include <functional>

#include "team_world.h"

namespace quillmere::testing {
namespace {

using store::Value;

// Declared ahead because the data callback in Row takes a TeamAccessMatrix& before the class
// itself is defined below.
class TeamAccessMatrix;

// One operation's row; rows() builds them and the first test runs each row once for every caller
// kind.
struct Row {
  // Passed unchanged to call() as the operation name and shown in each failure trace.
  std::string operation;
  // The call's data for the caller `uid` (may seed what the call needs).
  std::function<Value(TeamAccessMatrix&, const std::string& uid)> data;
  // 'y' allowed / 'n' refused, per caller in the order of kCallers.
  std::string expected;
};

struct CallerKind {
  // Used only in the SCOPED_TRACE label.
  std::string name;
  std::string uid;  // the id a caller names as itself
  // Produced by a callback at call time rather than stored, so each call gets its token after
  // seedWorld has run for that call.
  std::function<std::string()> token;
};

class TeamAccessMatrix : public TeamWorld {
 public:
  std::string freshTask(Value::Map extra = {}) {
    Value::Map fields{{"ideaId", "idea1"},
                      {"description", "Card"},
                      {"status", "todo"},
                      {"priority", "Medium"},
                      {"assigneeIds", Value::List{}}};
    for (auto& [key, value] : extra) fields[key] = value;
    return seedTask(std::move(fields));
  }
  // Gives idea1 a message m1 and a resource r1, added by owner with no upvotes, as the targets of
  // the pin, reaction and upvote rows.
  void seedChat() {
    seed("ideas/idea1/messages/m1", Value::Map{{"text", "Hi"}});
    seed("ideas/idea1/resources/r1",
         Value::Map{{"name", "R"}, {"url", "u"}, {"addedBy", "owner"}, {"upvotes", Value::List{}}});
  }

  // The order here fixes the meaning of each character in Row::expected: position 0 is signed out
  // and position 6 is admin. Signed out names itself "nobody", who has no seeded profile; owner is
  // the Idea Contributor of idea1.
  const std::vector<CallerKind> kCallers = {
      {"signed out", "nobody", [] { return std::string(kSignedOut); }},
      {"guest", "guest", [] { return asGuest("guest"); }},
      {"stranger", "stranger", [] { return as("stranger"); }},
      {"member", "member", [] { return as("member"); }},
      {"editor", "editor", [] { return as("editor"); }},
      {"owner", "owner", [] { return as("owner"); }},
      {"admin", "admin", [] { return asAdmin("admin"); }},
  };
};

// Example: createTask "nnnyyyy" is refused for signed out, guest and stranger and allowed for
// member, editor, owner and admin, while updateTask "nnnnyyy" also refuses the member.
std::vector<Row> rows() {
  // Seeds a new task on every call, so a task changed or deleted by one call is never the one a
  // later call sees; the rows below copy this lambda in with [=].
  auto task_id = [](TeamAccessMatrix& w, const std::string&) { return w.freshTask(); };
  return {
      {"createTask",
       [](TeamAccessMatrix&, const std::string&) {
         return Value(
             Value::Map{{"task", Value::Map{{"ideaId", "idea1"}, {"description", "New card"}}}});
       },
       "nnnyyyy"},
      {"updateTask",
       [=](TeamAccessMatrix& w, const std::string& uid) {
         return Value(Value::Map{{"taskId", task_id(w, uid)},
                                 {"fields", Value::Map{{"description", "Renamed"}}}});
       },
       "nnnnyyy"},
      {"updateTaskStatus",
       [=](TeamAccessMatrix& w, const std::string& uid) {
         return Value(Value::Map{{"taskId", task_id(w, uid)}, {"status", "doing"}});
       },
       "nnnyyyy"},
      {"updateTaskPriority",
       [=](TeamAccessMatrix& w, const std::string& uid) {
         return Value(Value::Map{{"taskId", task_id(w, uid)}, {"priority", "High"}});
       },
       "nnnnyyy"},
      {"deleteTask",
       [=](TeamAccessMatrix& w, const std::string& uid) {
         return Value(Value::Map{{"taskId", task_id(w, uid)}});
       },
       "nnnnyyy"},
      {"assignTask",  // taking a task
       [=](TeamAccessMatrix& w, const std::string& uid) {
         // The caller assigns the task to itself, and the admin column is 'n': taking a task is
         // refused to the admin even though the admin may edit and delete tasks.
         return Value(
             Value::Map{{"taskId", task_id(w, uid)}, {"assigneeId", uid}, {"assignerId", uid}});
       },
       "nnnyyyn"},
      {"toggleHelpRequest",
       [=](TeamAccessMatrix& w, const std::string& uid) {
         return Value(Value::Map{{"taskId", task_id(w, uid)}, {"userId", uid}});
       },
       "nnnyyyn"},
      {"requestToWorkOnTask",
       [=](TeamAccessMatrix& w, const std::string& uid) {
         return Value(Value::Map{{"taskId", task_id(w, uid)}, {"userId", uid}});
       },
       "nnnyyyn"},
      {"approveTaskRequest",
       [](TeamAccessMatrix& w, const std::string& uid) {
         // The member has already asked for this task, so the call tests only who may approve; the
         // member approving its own request is refused.
         auto id = w.freshTask({{"requestedAssigneeIds", Value::List{"member"}}});
         return Value(Value::Map{{"taskId", id}, {"requesterId", "member"}, {"approverId", uid}});
       },
       "nnnnyyn"},
      {"addComment",
       [](TeamAccessMatrix&, const std::string& uid) {
         // Unlike the other rows, the stranger may comment here while the guest may not.
         return Value(Value::Map{{"ideaId", "idea1"}, {"userId", uid}, {"text", "Nice"}});
       },
       "nnyyyyy"},
      {"setPinnedMessage",
       [](TeamAccessMatrix& w, const std::string& uid) {
         // The message must exist before the call, so it is seeded here, after seedWorld has run.
         w.seedChat();
         return Value(Value::Map{{"ideaId", "idea1"}, {"messageId", "m1"}, {"userId", uid}});
       },
       "nnnnyyn"},
      {"toggleMessageReaction",
       [](TeamAccessMatrix& w, const std::string& uid) {
         w.seedChat();
         return Value(
             Value::Map{{"ideaId", "idea1"}, {"messageId", "m1"}, {"emoji", "🎉"}, {"userId", uid}});
       },
       "nnnyyyn"},
      {"setTypingStatus",
       [](TeamAccessMatrix&, const std::string& uid) {
         return Value(Value::Map{{"ideaId", "idea1"}, {"userId", uid}, {"displayName", "X"}});
       },
       "nnnyyyn"},
      {"addResource",
       [](TeamAccessMatrix&, const std::string&) {
         return Value(Value::Map{{"ideaId", "idea1"},
                                 {"resource", Value::Map{{"name", "Tool"}, {"url", "u"}}}});
       },
       "nnnnyyy"},
      {"toggleResourceUpvote",
       [](TeamAccessMatrix& w, const std::string& uid) {
         w.seedChat();
         return Value(Value::Map{{"ideaId", "idea1"}, {"resourceId", "r1"}, {"userId", uid}});
       },
       "nnnyyyy"},
      {"markAllNotificationsAsRead",
       [](TeamAccessMatrix&, const std::string& uid) {
         // The only row open to the guest; each caller marks its own notifications.
         return Value(Value::Map{{"userId", uid}});
       },
       "nyyyyyy"},
      {"proposeCollaboration",
       [](TeamAccessMatrix&, const std::string& uid) {
         // Proposes from idea1 to idea2, which "other" owns; only the owner of idea1 may, and the
         // admin may not.
         return Value(Value::Map{{"fromIdeaId", "idea1"},
                                 {"toIdeaId", "idea2"},
                                 {"proposerId", uid},
                                 {"message", "Hi"}});
       },
       "nnnnnyn"},
      {"findPendingProposalsForIdea",
       [](TeamAccessMatrix&, const std::string&) {
         // Reading idea1's pending proposals is open only to its owner and the admin.
         return Value(Value::Map{{"ideaId", "idea1"}});
       },
       "nnnnnyy"},
  };
}

TEST_F(TeamAccessMatrix, EachCallerKindIsAllowedOrRefusedAsTheTableSays) {
  seed("users/admin", Value::Map{{"displayName", "Admin"}});
  for (const auto& row : rows()) {
    // Stops a row whose expected string does not have exactly one character per caller kind, which
    // would otherwise read past its end or leave callers untested.
    ASSERT_EQ(row.expected.size(), kCallers.size()) << row.operation;
    for (std::size_t i = 0; i < kCallers.size(); ++i) {
      const auto& caller = kCallers[i];
      SCOPED_TRACE(row.operation + " as " + caller.name);
      seedWorld();
      // row.data runs before the call so any task or chat it seeds is in place; a refusal is
      // judged by its code alone, with the message printed only to explain a failure.
      auto outcome = call(row.operation, row.data(*this, caller.uid), caller.token());
      if (row.expected[i] == 'y') {
        EXPECT_TRUE(outcome.ok) << outcome.code << ": " << outcome.message;
      } else {
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.code, "permission-denied") << outcome.message;
      }
    }
  }
}

TEST_F(TeamAccessMatrix, BannedCallersAreRefusedEverywhere) {
  // Marks the member banned; each operation below is one the member is allowed in the matrix, so
  // the ban alone must cause the refusal.
  seed("users/member", Value::Map{{"displayName", "Member"}, {"isBanned", true}});
  // One task serves all four calls, since each of them is expected to be refused.
  auto id = freshTask();
  for (const auto& [name, data] : std::vector<std::pair<std::string, Value>>{
           {"createTask",
            Value::Map{{"task", Value::Map{{"ideaId", "idea1"}, {"description", "x"}}}}},
           {"updateTaskStatus", Value::Map{{"taskId", id}, {"status", "done"}}},
           {"addComment", Value::Map{{"ideaId", "idea1"}, {"userId", "member"}, {"text", "x"}}},
           {"markAllNotificationsAsRead", Value::Map{{"userId", "member"}}},
       }) {
    // Each operation must be refused with permission-denied and the ban message, not with the
    // usual role refusal.
    EXPECT_EQ(refused(name, data, as("member"), "permission-denied"),
              "Your account has been banned.")
        << name;
  }
}

}  // namespace
}  // namespace quillmere::testing
