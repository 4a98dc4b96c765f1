// The task operations: records, the milestone timeline and completion awards,
// the task tree, assignment and the notifications about it.
#include <gtest/gtest.h>

#include "team_world.h"

namespace quillmere::testing {
namespace {

using store::Value;

// Runs the task operations in TeamWorld. The tests use idea1 (titled "Moonshot" in the messages)
// and the callers owner, member, editor and stranger.
class Tasks : public TeamWorld {
 protected:
  // Builds a To Do, Medium-priority task on idea1 with no assignees. Each key in extra replaces or
  // adds a field. The function seeds the task directly and returns its id.
  std::string task(Value::Map extra = {}) {
    Value::Map fields{{"ideaId", "idea1"},
                      {"description", "Build the launch pad"},
                      {"status", "todo"},
                      {"priority", "Medium"},
                      {"assigneeIds", Value::List{}}};
    for (auto& [key, value] : extra) fields[key] = value;
    return seedTask(std::move(fields));
  }
  Value taskDoc(const std::string& id) { return doc("tasks/" + id); }
  // Goes through ok(), so the move must succeed. Moves are made as the owner unless the test says
  // otherwise.
  void move(const std::string& id, std::string_view status, std::string_view who = "owner") {
    ok("updateTaskStatus", Value::Map{{"taskId", id}, {"status", status}}, as(who));
  }
  // Counts idea1's timeline events, giving 0 when the field is absent or not a list.
  std::size_t timelineSize() {
    auto idea = doc("ideas/idea1");
    const auto* events = idea.find("timelineEvents");
    return events && events->isList() ? events->list().size() : 0;
  }
};

TEST_F(Tasks, CreateReturnsTheRecordWithItsIdAndChecksTheParent) {
  auto created = ok("createTask",
                    Value::Map{{"task", Value::Map{{"ideaId", "idea1"},
                                                   {"description", "Quick task"},
                                                   {"status", "todo"},
                                                   {"priority", "High"},
                                                   {"assigneeIds", Value::List{}}}}},
                    as("member"));
  // createTask returns the stored record together with its new id.
  auto id = created.find("id")->string();
  EXPECT_EQ(created.find("priority")->string(), "High");
  auto stored = taskDoc(id);
  EXPECT_EQ(stored.find("description")->string(), "Quick task");
  EXPECT_EQ(stored.find("ideaId")->string(), "idea1");
  EXPECT_FALSE(stored.find("parentId"));
  EXPECT_FALSE(stored.find("createdAt"));  // tasks carry no creation time

  auto sub = ok(
      "createTask",
      Value::Map{
          {"task", Value::Map{{"ideaId", "idea1"}, {"description", "Subtask"}, {"parentId", id}}}},
      as("member"));
  EXPECT_EQ(taskDoc(sub.find("id")->string()).find("parentId")->string(), id);

  // A task seeded on idea2 cannot be the parent of a task on idea1.
  auto foreign = seedTask(Value::Map{{"ideaId", "idea2"}, {"description", "x"}});
  struct Case {
    Value::Map task;
    std::string code;
  };
  // Each case breaks one rule: a foreign parent, an empty description, an unknown status, a
  // wrongly cased priority, an outsider as assignee, a server-owned field, a milestone flag set by
  // a member, and an idea that does not exist.
  const std::vector<Case> cases = {
      {{{"ideaId", "idea1"}, {"description", "x"}, {"parentId", foreign}}, "invalid-argument"},
      {{{"ideaId", "idea1"}, {"description", ""}}, "invalid-argument"},
      {{{"ideaId", "idea1"}, {"description", "x"}, {"status", "finished"}}, "invalid-argument"},
      {{{"ideaId", "idea1"}, {"description", "x"}, {"priority", "high"}}, "invalid-argument"},
      {{{"ideaId", "idea1"}, {"description", "x"}, {"assigneeIds", Value::List{"stranger"}}},
       "invalid-argument"},
      {{{"ideaId", "idea1"}, {"description", "x"}, {"xp", 5}}, "invalid-argument"},
      {{{"ideaId", "idea1"}, {"description", "x"}, {"isMilestone", true}}, "permission-denied"},
      {{{"ideaId", "nope"}, {"description", "x"}}, "not-found"},
  };
  for (const auto& c : cases)
    refused("createTask", Value::Map{{"task", c.task}}, as("member"), c.code);
  // Only the task and subtask created above exist, so no refused case wrote a task.
  EXPECT_EQ(where("tasks", "ideaId", "idea1").size(), 2u);
}

TEST_F(Tasks, CompletingAMilestoneAddsOneTimelineEventAndAwardsEachAssignee) {
  auto id = task({{"isMilestone", true},
                  {"description", "Liftoff"},
                  {"assigneeIds", Value::List{"owner", "member", "editor"}}});
  move(id, "doing");
  EXPECT_EQ(timelineSize(), 0u);
  // Only the move into done adds the event. Moving to doing did not.
  move(id, "done");
  move(id, "done");  // already done: nothing more
  ASSERT_EQ(timelineSize(), 1u);
  auto idea = doc("ideas/idea1");
  const auto& event = idea.find("timelineEvents")->list()[0];
  EXPECT_EQ(event.find("taskId")->string(), id);
  EXPECT_EQ(event.find("taskDescription")->string(), "Liftoff");
  EXPECT_TRUE(event.find("completedAt")->string().ends_with("Z"));
  // Each of the three assignees gets 25 xp for the completion.
  for (std::string_view uid : {"owner", "member", "editor"}) {
    EXPECT_EQ(number(doc("users/" + std::string(uid)), "xp"), 25) << uid;
  }
  EXPECT_EQ(taskDoc(id).find("status")->string(), "done");

  // Out of "done" and back in: awarded again.
  move(id, "todo");
  move(id, "done");
  // 50 means a second award of 25 after the task left done and came back.
  EXPECT_EQ(number(doc("users/member"), "xp"), 50);
}

TEST_F(Tasks, AnOrdinaryTaskAddsNoTimelineEventAndAMissingTaskIsIgnored) {
  // An ordinary task still awards xp to its assignee, but it adds nothing to the timeline.
  auto id = task({{"assigneeIds", Value::List{"member"}}});
  move(id, "done", "member");
  EXPECT_EQ(timelineSize(), 0u);
  EXPECT_EQ(number(doc("users/member"), "xp"), 25);
  // An unknown task id is answered with success and no error.
  ok("updateTaskStatus", Value::Map{{"taskId", "vanished"}, {"status", "done"}}, as("member"));
}

// On an open idea, an unassigned member may not move a task to Done, but may move it back to To
// Do. An editor moves it forward without being assigned.
TEST_F(Tasks, OnOpenIdeasOnlyAssignedMembersOrDecidersMoveTasksForward) {
  auto idea = doc("ideas/idea1").map();
  idea["joinability"] = "open";
  seed("ideas/idea1", idea);
  auto id = task({{"status", "doing"}});
  EXPECT_EQ(refused("updateTaskStatus", Value::Map{{"taskId", id}, {"status", "done"}},
                    as("member"), "permission-denied"),
            "Only assigned members can move this task to Doing or Done.");
  move(id, "todo", "member");  // back to To Do is always allowed
  move(id, "doing", "editor");
  EXPECT_EQ(taskDoc(id).find("status")->string(), "doing");
}

// Who may drop a card on which column, by the idea's joinability: on an
// "open" idea only the task's assignees, the owner and editors move it to
// Doing or Done; back to To Do is anyone's on the team, and no move is an
// outsider's. A refused move changes nothing and awards nothing.
TEST_F(Tasks, BoardMovesFollowTheJoinabilityRuleAndARefusalChangesNothing) {
  // One board move per case. The refusal holds the expected permission-denied message, or is empty
  // when the move must go through.
  struct Case {
    std::string_view joinability;
    std::string_view from;
    std::string_view to;
    std::string_view caller;
    Value::List assignees;
    std::string_view refusal;  // empty: the move is written
  };
  const std::string_view kRule = "Only assigned members can move this task to Doing or Done.";
  const std::vector<Case> cases = {
      {"open", "todo", "doing", "member", {}, kRule},
      {"open", "todo", "done", "member", {"editor"}, kRule},
      {"open", "doing", "done", "stranger", {}, "Only members of this idea's team can do this."},
      {"knock", "done", "todo", "stranger", {}, "Only members of this idea's team can do this."},
      {"open", "todo", "doing", "member", {"member"}, ""},
      {"open", "doing", "done", "member", {"owner", "member"}, ""},
      {"open", "done", "todo", "member", {}, ""},
      {"open", "todo", "done", "owner", {}, ""},
      {"open", "todo", "doing", "editor", {}, ""},
      {"knock", "todo", "done", "member", {}, ""},
      {"invite-only", "todo", "doing", "member", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.joinability) + " " + std::string(c.from) + "->" + std::string(c.to) +
                 " by " + std::string(c.caller));
    // Each case re-seeds idea1 with its joinability and makes a fresh task, so no case sees
    // another's state.
    auto idea = doc("ideas/idea1").map();
    idea["joinability"] = std::string(c.joinability);
    seed("ideas/idea1", idea);
    auto id = task({{"status", std::string(c.from)}, {"assigneeIds", c.assignees}});
    // Member's xp before the move, compared after a refusal to show that nothing was awarded.
    auto xp_before = number(doc("users/member"), "xp");
    Value args = Value::Map{{"taskId", id}, {"status", std::string(c.to)}};
    if (c.refusal.empty()) {
      ok("updateTaskStatus", args, as(c.caller));
      EXPECT_EQ(taskDoc(id).find("status")->string(), c.to);
    } else {
      EXPECT_EQ(refused("updateTaskStatus", args, as(c.caller), "permission-denied"), c.refusal);
      EXPECT_EQ(taskDoc(id).find("status")->string(), c.from);
      EXPECT_EQ(number(doc("users/member"), "xp"), xp_before);
    }
  }
}

// Builds two trees on idea1: root with two children and a grandchild, and other with one child.
TEST_F(Tasks, DeletingATaskDeletesItsWholeTreeAndNothingElse) {
  auto root = task();
  auto child_a = task({{"parentId", root}});
  auto child_b = task({{"parentId", root}});
  auto grandchild = task({{"parentId", child_a}});
  auto other = task();
  auto other_child = task({{"parentId", other}});
  // A member may not delete; an editor may, and deleting the root removes the three tasks below
  // it.
  refused("deleteTask", Value::Map{{"taskId", root}}, as("member"), "permission-denied");
  ok("deleteTask", Value::Map{{"taskId", root}}, as("editor"));
  for (const auto& id : {root, child_a, child_b, grandchild}) EXPECT_FALSE(read("tasks/" + id));
  EXPECT_TRUE(read("tasks/" + other));
  EXPECT_TRUE(read("tasks/" + other_child));
  // Deleting a task that is already gone still succeeds.
  ok("deleteTask", Value::Map{{"taskId", root}}, as("editor"));  // already gone
}

TEST_F(Tasks, UpdateWritesOnlyTheEditableFields) {
  // dueDate is not among the updated fields, so it must keep its seeded value.
  auto id = task({{"dueDate", "2026-03-05"}});
  ok("updateTask",
     Value::Map{{"taskId", id},
                {"fields", Value::Map{{"description", "Renamed"},
                                      {"priority", "Low"},
                                      {"isMilestone", true},
                                      {"assigneeIds", Value::List{"member"}}}}},
     as("editor"));
  auto stored = taskDoc(id);
  EXPECT_EQ(stored.find("description")->string(), "Renamed");
  EXPECT_EQ(stored.find("dueDate")->string(), "2026-03-05");
  EXPECT_TRUE(stored.find("isMilestone")->boolean());
  // Status cannot be changed through updateTask (invalid-argument), and a member cannot update a
  // task at all (permission-denied). Priority also has its own operation, used by the owner next.
  refused("updateTask", Value::Map{{"taskId", id}, {"fields", Value::Map{{"status", "done"}}}},
          as("editor"), "invalid-argument");
  refused("updateTask", Value::Map{{"taskId", id}, {"fields", Value::Map{{"details", "x"}}}},
          as("member"), "permission-denied");
  ok("updateTaskPriority", Value::Map{{"taskId", id}, {"priority", "High"}}, as("owner"));
  EXPECT_EQ(taskDoc(id).find("priority")->string(), "High");
}

TEST_F(Tasks, AssigningSomeoneElseNotifiesThemWithAPushTakingDoesNot) {
  auto id = task();
  // A member assigning themselves adds an assignee but sends no notification.
  ok("assignTask", Value::Map{{"taskId", id}, {"assigneeId", "member"}, {"assignerId", "member"}},
     as("member"));
  EXPECT_TRUE(where("notifications", "userId", "member").empty());
  ok("assignTask", Value::Map{{"taskId", id}, {"assigneeId", "editor"}, {"assignerId", "owner"}},
     as("owner"));
  auto stored = taskDoc(id);
  EXPECT_TRUE(contains(stored, "assigneeIds", "member"));
  EXPECT_TRUE(contains(stored, "assigneeIds", "editor"));
  // Owner assigning editor sends one new-assignment notification and one push, both naming the
  // owner and the idea's title.
  auto sent = notificationsOf("editor", "new-assignment");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].find("message")->string(), "Owner assigned you a new task in \"Moonshot\".");
  EXPECT_EQ(sent[0].find("actorId")->string(), "owner");
  EXPECT_EQ(sent[0].find("link")->string(), "/idea/idea1");
  auto pushes = pushesOf("editor");
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].find("data")->find("ideaTitle")->string(), "Moonshot");
  EXPECT_EQ(pushes[0].find("data")->find("actorName")->string(), "Owner");

  // A member may not hand tasks to others; nobody assigns outsiders.
  refused("assignTask",
          Value::Map{{"taskId", id}, {"assigneeId", "owner"}, {"assignerId", "member"}},
          as("member"), "permission-denied");
  refused("assignTask",
          Value::Map{{"taskId", id}, {"assigneeId", "stranger"}, {"assignerId", "owner"}},
          as("owner"), "invalid-argument");

  // leaveTask takes the member off the assignees.
  ok("leaveTask", Value::Map{{"taskId", id}, {"userId", "member"}}, as("member"));
  EXPECT_FALSE(contains(taskDoc(id), "assigneeIds", "member"));
}

TEST_F(Tasks, HelpRequestsToggleAndOnlyAskingNotifiesTheOwner) {
  auto id = task();
  // The first toggle sets needsHelp and the second clears it.
  ok("toggleHelpRequest", Value::Map{{"taskId", id}, {"userId", "member"}}, as("member"));
  EXPECT_TRUE(taskDoc(id).find("needsHelp")->boolean());
  ok("toggleHelpRequest", Value::Map{{"taskId", id}, {"userId", "member"}}, as("member"));
  EXPECT_FALSE(taskDoc(id).find("needsHelp")->boolean());
  // Only the first toggle, the one that asks for help, sends the owner a notification and a push.
  auto sent = notificationsOf("owner", "help-request");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].find("message")->string(), "Member requested help on a task in \"Moonshot\".");
  auto pushes = pushesOf("owner");
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].find("body")->string(), "Someone could use your help");
}

TEST_F(Tasks, ARequesterWhoLeftTheTeamIsNotAssigned) {
  auto id = task();
  // The request is made while member is still on the team.
  ok("requestToWorkOnTask", Value::Map{{"taskId", id}, {"userId", "member"}}, as("member"));
  auto idea = doc("ideas/idea1").map();
  Value::List team;
  // Rebuilds executorIds without member, so the approval below is for someone who has left.
  for (const auto& uid : idea["executorIds"].list()) {
    if (uid != Value("member")) team.push_back(uid);
  }
  idea["executorIds"] = team;
  seed("ideas/idea1", idea);
  // The approval is refused, and member never becomes an assignee.
  refused("approveTaskRequest",
          Value::Map{{"taskId", id}, {"requesterId", "member"}, {"approverId", "owner"}},
          as("owner"), "invalid-argument");
  EXPECT_FALSE(contains(taskDoc(id), "assigneeIds", "member"));
}

TEST_F(Tasks, RequestsReachOwnerAndEditorsOnceAndAreDecidedByThem) {
  auto idea = doc("ideas/idea1").map();
  // Owner appears as both owner and editor, yet must receive only one request notification.
  idea["editorIds"] = Value::List{"editor", "owner"};  // an owner who is also an editor
  seed("ideas/idea1", idea);
  auto id = task();
  ok("requestToWorkOnTask", Value::Map{{"taskId", id}, {"userId", "member"}}, as("member"));
  EXPECT_TRUE(contains(taskDoc(id), "requestedAssigneeIds", "member"));
  for (std::string_view uid : {"owner", "editor"}) {
    auto sent = notificationsOf(uid, "task-assignment-request");
    ASSERT_EQ(sent.size(), 1u) << uid;
    EXPECT_EQ(sent[0].find("message")->string(),
              "Member requested to work on a task in \"Moonshot\".");
  }

  // A requester cannot approve their own request.
  refused("approveTaskRequest",
          Value::Map{{"taskId", id}, {"requesterId", "member"}, {"approverId", "member"}},
          as("member"), "permission-denied");
  ok("approveTaskRequest",
     Value::Map{{"taskId", id}, {"requesterId", "member"}, {"approverId", "editor"}}, as("editor"));
  auto stored = taskDoc(id);
  EXPECT_TRUE(contains(stored, "assigneeIds", "member"));
  EXPECT_FALSE(contains(stored, "requestedAssigneeIds", "member"));
  EXPECT_EQ(notificationsOf("member", "task-assignment-approved").at(0).find("message")->string(),
            "Your request to work on a task in \"Moonshot\" was approved.");
  // The request was removed on approval, so approving it again fails with failed-precondition.
  EXPECT_EQ(refused("approveTaskRequest",
                    Value::Map{{"taskId", id}, {"requesterId", "member"}, {"approverId", "editor"}},
                    as("editor"), "failed-precondition"),
            "This request to work on the task is no longer pending.");

  ok("requestToWorkOnTask", Value::Map{{"taskId", id}, {"userId", "editor"}}, as("editor"));
  // Two requests: one from member's request earlier, and one from editor's own request, which
  // reaches editor as an editor of the idea.
  EXPECT_EQ(notificationsOf("editor", "task-assignment-request").size(), 2u);  // notifies itself
  // Rejecting removes the request and tells the requester, quoting the given reason.
  ok("rejectTaskRequest",
     Value::Map{{"taskId", id},
                {"requesterId", "editor"},
                {"rejecterId", "owner"},
                {"reason", "Rejected by user"}},
     as("owner"));
  EXPECT_FALSE(contains(taskDoc(id), "requestedAssigneeIds", "editor"));
  EXPECT_EQ(notificationsOf("editor", "task-assignment-rejected").at(0).find("message")->string(),
            "Your request for a task in \"Moonshot\" was declined. Reason: \"Rejected by user\"");
  // Rejections do not push; approvals and requests do.
  for (const auto& push : pushesOf("editor")) {
    // None of editor's pushes is about the rejection.
    EXPECT_NE(push.find("notificationType")->string(), "task-assignment-rejected");
  }
  // Member's only push is the one for the approval.
  EXPECT_EQ(pushesOf("member").size(), 1u);
}

}  // namespace
}  // namespace quillmere::testing
