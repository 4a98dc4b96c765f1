// deleteIdea removes exactly what belongs to the idea; the plain updates.
#include <gtest/gtest.h>

#include "idea_world.h"

namespace quillmere::testing {
namespace {

using store::Value;

using DeleteIdea = IdeaWorld;

TEST_F(DeleteIdea, RemovesTheIdeasDocumentsAndNothingElse) {
  // idea2 carries the same documents as a control; none of its data may go.
  seed("ideas/idea2", ideaRecord());
  for (const char* idea : {"idea1", "idea2"}) {
    std::string base = std::string("ideas/") + idea;
    seed(base + "/comments/c1", Value::Map{{"text", "hi"}});
    seed(base + "/resources/r1", Value::Map{{"title", "doc"}});
    seed(base + "/messages/m1", Value::Map{{"text", "msg"}});
    seed(base + "/typingUsers/owner", Value::Map{{"displayName", "Owner"}});
    seed(base + "/activity/a1", Value::Map{{"type", "team"}});
  }
  // More tasks than one batch may delete.
  for (const char* prefix : {"tasks/a", "tasks/b"}) {
    store::WriteBatch batch;
    // 2 × 260 = 520 tasks for idea1, more than one delete batch may hold, so deletion must span
    // batches.
    for (int i = 0; i < 260; ++i) {
      batch.set(store::DocumentPath::parse(prefix + std::to_string(i)),
                Value::Map{{"ideaId", "idea1"}});
    }
    backend_->store().commit(batch);
  }
  seed("tasks/keep", Value::Map{{"ideaId", "idea2"}});
  int n = 0;
  // n0–n3 point at idea1 in plain, trailing-slash and hash forms and must go. n4 (the onboard
  // page) and n5 (idea2) must stay.
  for (const char* link : {"/idea/idea1", "/idea/idea1/", "/#/idea/idea1", "/#/idea/idea1/",
                           "/idea/idea1/onboard", "/idea/idea2"}) {
    seed("notifications/n" + std::to_string(n++), Value::Map{{"link", link}, {"userId", "owner"}});
  }
  // A proposal goes when idea1 is on either end (p1, p2); p3 does not involve it.
  seed("collaborationProposals/p1", Value::Map{{"fromIdeaId", "idea1"}, {"toIdeaId", "idea2"}});
  seed("collaborationProposals/p2", Value::Map{{"fromIdeaId", "idea2"}, {"toIdeaId", "idea1"}});
  seed("collaborationProposals/p3", Value::Map{{"fromIdeaId", "idea2"}, {"toIdeaId", "x"}});

  // Editors may not delete, and the refusal leaves everything in place for the owner's call.
  refused("deleteIdea", Value::Map{{"ideaId", "idea1"}}, as("editor"), "permission-denied");
  ok("deleteIdea", Value::Map{{"ideaId", "idea1"}}, as("owner"));

  EXPECT_FALSE(read("ideas/idea1"));
  for (const char* sub : {"comments/c1", "resources/r1", "messages/m1", "typingUsers/owner"}) {
    EXPECT_FALSE(read(std::string("ideas/idea1/") + sub)) << sub;
    EXPECT_TRUE(read(std::string("ideas/idea2/") + sub)) << sub;
  }
  // The activity log is the one idea1 subcollection the delete keeps.
  EXPECT_TRUE(read("ideas/idea1/activity/a1"));  // the activity log stays
  EXPECT_TRUE(idsWhere("tasks", "ideaId", "idea1").empty());
  EXPECT_EQ(idsWhere("tasks", "ideaId", "idea2").size(), 1u);
  EXPECT_EQ(idsWhere("notifications", "userId", "owner"), (std::vector<std::string>{"n4", "n5"}));
  EXPECT_FALSE(read("collaborationProposals/p1"));
  EXPECT_FALSE(read("collaborationProposals/p2"));
  EXPECT_TRUE(read("collaborationProposals/p3"));
  // A second delete finds no idea and returns this exact message.
  EXPECT_EQ(refused("deleteIdea", Value::Map{{"ideaId", "idea1"}}, as("owner"), "not-found"),
            "Idea not found.");
}

TEST_F(DeleteIdea, AdministratorsMayDeleteAnyIdea) {
  ok("deleteIdea", Value::Map{{"ideaId", "idea1"}}, asAdmin("admin"));
  EXPECT_FALSE(read("ideas/idea1"));
}

using UpdateIdea = IdeaWorld;

TEST_F(UpdateIdea, FieldsNeedTheirRight) {
  struct Case {
    const char* who;
    Value::Map fields;
    bool allowed;
  };
  // Editors may change content but not editorIds or status, which belong to the owner. Members and
  // strangers may change nothing.
  const Case cases[] = {
      {"editor", {{"title", "New"}}, true},
      {"member", {{"title", "New"}}, false},
      {"editor", {{"editorIds", Value::List{"member"}}}, false},
      {"owner", {{"editorIds", Value::List{"member"}}}, true},
      {"owner", {{"status", "active"}}, true},
      {"editor", {{"status", "archived"}}, false},
      {"stranger", {{"overview", "x"}}, false},
  };
  for (const auto& c : cases) {
    auto outcome =
        call("updateIdea", Value::Map{{"ideaId", "idea1"}, {"fields", c.fields}}, as(c.who));
    EXPECT_EQ(outcome.ok, c.allowed) << c.who << " " << Value(c.fields);
    if (!c.allowed) EXPECT_EQ(outcome.code, "permission-denied");
  }
  // The monetization record changes only through its own operations.
  for (Value::Map fields : std::vector<Value::Map>{{{"financials", Value::Map{{"revenue", 10}}}},
                                                   {{"likes", Value::List{}}},
                                                   {{"executorIds", Value::List{"owner"}}},
                                                   {{"icUserId", "owner"}},
                                                   {{"streetAddress", "Tech Plaza #9"}},
                                                   {{"unknown", 1}},
                                                   {{"keywords", Value::List{"moo"}}},
                                                   {{"editorIds", Value::List{"stranger"}}}}) {
    // Fields no updateIdea caller may set are refused as invalid-argument rather than
    // permission-denied, even for the owner. editorIds naming "stranger" is refused although
    // naming "member" passed above.
    refused("updateIdea", Value::Map{{"ideaId", "idea1"}, {"fields", fields}}, as("owner"),
            "invalid-argument");
  }
  // Only the accepted editorIds change stuck; the refused ones left no trace.
  EXPECT_EQ(idea().find("editorIds")->list(), (Value::List{"member"}));
}

TEST_F(UpdateIdea, CoverAndAttachmentAddressesCannotRunScript) {
  auto attached = [](std::string_view address) {
    return Value::List{
        Value::Map{{"name", "plan"}, {"type", "application/pdf"}, {"dataUrl", address}}};
  };
  // Accepted addresses: a data: image, an https address, a data: PDF and a /v1/files address. The
  // last one must be claimable, hence the seeded upload.
  const std::vector<Value::Map> stored = {
      {{"coverImageUrl", "data:image/png;base64,iVBOR"}},
      {{"coverImageUrl", "https://cdn.example/cover.jpg"}},
      {{"attachments", attached("data:application/pdf;base64,JVBER")}},
      {{"attachments", attached("/v1/files/0123456789abcdef0123456789abcdef")}},
  };
  // The owner's upload, which the edit claims.
  seed("storedFiles/0123456789abcdef0123456789abcdef", Value::Map{{"uploadedBy", "owner"}, {"claimed", false}});
  // Each update is applied in order, so the last one decides what attachments holds at the end.
  for (const auto& fields : stored) {
    ok("updateIdea", Value::Map{{"ideaId", "idea1"}, {"fields", fields}}, as("owner"));
  }
  // Refused even with a leading space before the javascript: scheme, and a data: address carrying
  // HTML is refused too. The same rules hold on publishIdea.
  const std::vector<Value::Map> refusedFields = {
      {{"coverImageUrl", "javascript:alert(document.cookie)"}},
      {{"coverImageUrl", " javascript:alert(1)"}},
      {{"attachments", attached("javascript:alert(1)")}},
      {{"attachments", attached("data:text/html,<script>alert(1)</script>")}},
  };
  for (const auto& fields : refusedFields) {
    refused("updateIdea", Value::Map{{"ideaId", "idea1"}, {"fields", fields}}, as("owner"),
            "invalid-argument");
    refused("publishIdea", Value::Map{{"idea", fields}}, as("owner"), "invalid-argument");
  }
  // The refused writes left the last accepted attachment address in place.
  EXPECT_EQ(idea().find("attachments")->list()[0].find("dataUrl")->string(),
            "/v1/files/0123456789abcdef0123456789abcdef");
}

TEST_F(UpdateIdea, StatusStageReportAndRoadmap) {
  ok("updateIdeaStatus", Value::Map{{"ideaId", "idea1"}, {"status", "archived"}}, as("owner"));
  EXPECT_EQ(idea().find("status")->string(), "archived");
  // Administrators may set status as well as the owner; an unknown value such as "gone" is
  // invalid-argument.
  ok("updateIdeaStatus", Value::Map{{"ideaId", "idea1"}, {"status", "active"}}, asAdmin("admin"));
  EXPECT_EQ(idea().find("status")->string(), "active");
  refused("updateIdeaStatus", Value::Map{{"ideaId", "idea1"}, {"status", "gone"}}, as("owner"),
          "invalid-argument");

  ok("updateIdeaProgressStage", Value::Map{{"ideaId", "idea1"}, {"stage", "Launching & Marketing"}},
     as("editor"));
  // Setting the stage also derives progressPercentage: "Launching & Marketing" gives 65.
  EXPECT_EQ(idea().find("progressPercentage")->integer(), 65);

  ok("updateIdeaReport",
     Value::Map{{"ideaId", "idea1"}, {"report", Value::Map{{"summary", "S"}, {"totalScore", 40}}}},
     as("owner"));
  ok("updateExecutionRoadmap",
     Value::Map{{"ideaId", "idea1"}, {"roadmap", Value::List{Value::Map{{"phase", "One"}}}}},
     as("owner"));
  // The report and the roadmap are both kept in aiReport, the roadmap under executionRoadmap.
  auto report = *idea().find("aiReport");
  EXPECT_EQ(report.find("summary")->string(), "S");
  EXPECT_EQ(report.find("executionRoadmap")->list().size(), 1u);
  // A missing idea gives the roadmap operation its own not-found message.
  EXPECT_EQ(
      refused("updateExecutionRoadmap", Value::Map{{"ideaId", "nope"}, {"roadmap", Value::List{}}},
              as("owner"), "not-found"),
      "Idea not found to update roadmap.");
}

// The search keywords follow the title, overview and domains as an edit
// leaves them; nothing else touches them.
TEST_F(UpdateIdea, KeywordsFollowTitleOverviewAndDomains) {
  // Edits as the editor and returns the keywords the edit left behind.
  auto update = [&](Value::Map fields) {
    ok("updateIdea", Value::Map{{"ideaId", "idea1"}, {"fields", std::move(fields)}}, as("editor"));
    return *idea().find("keywords");
  };
  auto record = ideaRecord();
  record["overview"] = "To the moon";
  seed("ideas/idea1", record);
  // Words from the title and the overview become their prefixes of three letters up ("moo" …
  // "moonshot"), and "tech" comes from skillsRequired. Words of fewer than three letters, such as
  // "to", leave no keyword.
  EXPECT_EQ(
      update({{"skillsRequired", Value::List{"Tech"}}}),
      Value(Value::List{"moo", "moon", "moons", "moonsh", "moonsho", "moonshot", "tec", "tech"}));
  // Replacing the title and overview drops the old words. The untouched skillsRequired still gives
  // "tec" and "tech".
  EXPECT_EQ(update({{"title", "Sun"}, {"overview", "Bright"}}),
            Value(Value::List{"sun", "bri", "brig", "brigh", "bright", "tec", "tech"}));
  ok("updateIdea", Value::Map{{"ideaId", "idea1"}, {"fields", Value::Map{{"deadline", "2030"}}}},
     as("editor"));
  // A deadline edit touches none of the keyword sources, so the list stays unchanged.
  EXPECT_EQ(*idea().find("keywords"),
            Value(Value::List{"sun", "bri", "brig", "brigh", "bright", "tec", "tech"}));
}

// A draft is private until it is published: a query for public ideas must
// never reach one, and a published idea does not turn back into a draft.
TEST_F(UpdateIdea, DraftsStayPrivateUntilPublished) {
  auto record = ideaRecord();
  record["status"] = "draft";
  record["visibility"] = "private";
  seed("ideas/draft1", record);
  auto fields = [](Value::Map given) {
    return Value::Map{{"ideaId", "draft1"}, {"fields", std::move(given)}};
  };
  // While the status stays draft, the visibility change is ignored (the record stays private),
  // though the call itself succeeds.
  ok("updateIdea", fields({{"visibility", "public"}, {"title", "Still a draft"}}), as("owner"));
  EXPECT_EQ(idea("draft1").find("visibility")->string(), "private");
  // Once the status leaves draft in the same edit, the public visibility is accepted.
  ok("updateIdea", fields({{"status", "active"}, {"visibility", "public"}}), as("owner"));
  EXPECT_EQ(idea("draft1").find("visibility")->string(), "public");

  // Going back to draft is refused by both updateIdea and updateIdeaStatus, and neither status
  // changes.
  refused("updateIdea", fields({{"status", "draft"}}), as("owner"), "invalid-argument");
  refused("updateIdeaStatus", Value::Map{{"ideaId", "idea1"}, {"status", "draft"}}, as("owner"),
          "invalid-argument");
  EXPECT_EQ(idea("draft1").find("status")->string(), "active");
  EXPECT_EQ(idea().find("status")->string(), "active");
}

}  // namespace
}  // namespace quillmere::testing
