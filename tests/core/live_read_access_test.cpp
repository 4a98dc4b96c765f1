// Live listeners lose what their caller loses: leaving a team or an idea
// turning private ends the query listeners that depended on it, with
// "permission-denied", before the next change could reach them.
#include <gtest/gtest.h>

#include <algorithm>

#include "team_world.h"

namespace quillmere::testing {
namespace {

using store::Value;

class LiveReadAccess : public TeamWorld {
 protected:
  // Listens on `ws` and returns the first frame's type ("snapshot", "error").
  std::string listen(LiveSocket& ws, int id, std::string_view query) {
    send(ws,
         R"({"t":"listen","id":)" + std::to_string(id) + R"(,"query":)" + std::string(query) + "}");
    return receive(ws).find("t")->string();
  }
  // The frames the hub sent for what happened so far, sorted, as "type:id"
  // (":code" for errors). A listen is queued behind the commits before it,
  // so its snapshot marks the end of their frames.
  static std::vector<std::string> framesSoFar(LiveSocket& ws) {
    send(ws, R"({"t":"listen","id":999,"doc":"users/owner"})");
    std::vector<std::string> frames;
    for (;;) {
      auto frame = receive(ws);
      auto type = frame.find("t")->string();
      auto id = frame.find("id")->integer();
      if (type == "snapshot" && id == 999) break;
      const auto* code = frame.find("code");
      frames.push_back(type + ":" + std::to_string(id) + (code ? ":" + code->string() : ""));
    }
    send(ws, R"({"t":"unlisten","id":999})");
    std::ranges::sort(frames);
    return frames;
  }
  void addTask(std::string_view description) {
    ok("createTask",
       Value::Map{{"task", Value::Map{{"ideaId", "idea1"}, {"description", description}}}},
       as("owner"));
  }
};

constexpr std::string_view kIdeaTasks =
    R"({"collection":"tasks","where":[["ideaId","==","idea1"]]})";
constexpr std::string_view kTyping = R"({"collection":"ideas/idea1/typingUsers"})";
constexpr std::string_view kComments = R"({"collection":"ideas/idea1/comments"})";

TEST_F(LiveReadAccess, LeavingTheTeamEndsTheMembersTaskAndTypingListeners) {
  auto ws = openLive();
  send(*ws, R"({"t":"auth","token":"token-of-member"})");
  ASSERT_EQ(listen(*ws, 1, kIdeaTasks), "snapshot");
  ASSERT_EQ(listen(*ws, 2, kTyping), "snapshot");
  addTask("Before leaving");
  EXPECT_EQ(framesSoFar(*ws), std::vector<std::string>{"changes:1"});

  ok("leaveIdea", Value::Map{{"ideaId", "idea1"}, {"userId", "member"}}, as("member"));
  addTask("After leaving");
  ok("setTypingStatus", Value::Map{{"ideaId", "idea1"}, {"userId", "owner"}}, as("owner"));
  EXPECT_EQ(framesSoFar(*ws),
            (std::vector<std::string>{"error:1:permission-denied", "error:2:permission-denied"}));

  // The editor, still on the team, goes on receiving on the same feeds.
  auto editor = openLive();
  send(*editor, R"({"t":"auth","token":"token-of-editor"})");
  ASSERT_EQ(listen(*editor, 1, kIdeaTasks), "snapshot");
  addTask("For the team");
  EXPECT_EQ(framesSoFar(*editor), std::vector<std::string>{"changes:1"});
}

TEST_F(LiveReadAccess, AnIdeaTurningPrivateEndsAVisitorsCommentListener) {
  auto visitor = openLive();
  auto member = openLive();
  send(*member, R"({"t":"auth","token":"token-of-member"})");
  ASSERT_EQ(listen(*visitor, 4, kComments), "snapshot");
  ASSERT_EQ(listen(*member, 4, kComments), "snapshot");

  ok("updateIdea",
     Value::Map{{"ideaId", "idea1"}, {"fields", Value::Map{{"visibility", "private"}}}},
     as("owner"));
  ok("addComment",
     Value::Map{{"ideaId", "idea1"},
                {"userId", "member"},
                {"userDisplayName", "Member"},
                {"userAvatarUrl", "/avatars/member.svg"},
                {"text", "Only for the team now"}},
     as("member"));
  EXPECT_EQ(framesSoFar(*visitor), std::vector<std::string>{"error:4:permission-denied"});
  EXPECT_EQ(framesSoFar(*member), std::vector<std::string>{"changes:4"});
}

}  // namespace
}  // namespace quillmere::testing
