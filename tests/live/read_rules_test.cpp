// The product's read rules, per collection: who may read a document, which
// queries are allowed, and what is hidden from whom.
#include "core/read_rules.h"

#include <gtest/gtest.h>

#include "platform/store/sqlite_store.h"
#include "temp_dir.h"

namespace quillmere::live {
namespace {

using store::Direction;
using store::DocumentPath;
using store::FilterOp;
using store::Query;
using api::Caller;
using store::Value;

// kVisitor is default-constructed and has an empty uid. The order kVisitor, kStranger, kOwner,
// kMember, kAdmin is the order of the digits in every readers string.
const Caller kVisitor, kStranger{"stranger"}, kOwner{"owner"}, kMember{"member"},
    kAdmin{"boss", false, true};

// Each test gets a fresh SQLite store in a temporary directory. Two ideas are seeded, one public
// and one private, both owned by "owner" with "member" as an executor. Tasks, subcollections and
// proposals below refer to them by id or by path.
class ReadRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::addReadRules(rules_);
    put("ideas/pub",
        {{"visibility", "public"}, {"icUserId", "owner"}, {"executorIds", Value::List{"member"}}});
    put("ideas/priv",
        {{"visibility", "private"}, {"icUserId", "owner"}, {"executorIds", Value::List{"member"}}});
  }

  // Commits the data, then reads the document back. The caller therefore gets it as the store
  // holds it, and the path must exist once the commit returns.
  store::Document put(std::string_view path, Value::Map data) {
    store::WriteBatch batch;
    batch.set(DocumentPath::parse(path), data);
    store_.commit(batch);
    return *store_.get(DocumentPath::parse(path));
  }
  static Query query(std::string_view collection) {
    return Query{store::CollectionPath::parse(collection)};
  }
  // Which of visitor, stranger, owner, member, admin may read.
  std::string readers(const store::Document& document) {
    std::string out;
    for (const auto* caller : {&kVisitor, &kStranger, &kOwner, &kMember, &kAdmin}) {
      out += rules_.canRead(*caller, document, store_) ? '1' : '0';
    }
    return out;
  }

  quillmere::testing::TempDir dir_;
  store::SqliteStore store_{dir_.path() / "store.db"};
  ReadRules rules_;
};

TEST_F(ReadRulesTest, WhoReadsWhichDocument) {
  struct Case {
    const char* path;
    Value::Map data;
    const char* readers;  // visitor, stranger, owner, member, admin
  };
  // Tasks follow the idea named by ideaId, and a missing idea leaves only the admin ("00001").
  // Subcollection documents follow their parent idea. A proposal is readable by its proposer and
  // by the target idea's owner. Push notifications are readable by nobody, the admin included.
  const Case cases[] = {
      {"ideas/pub",
       {{"visibility", "public"}, {"icUserId", "owner"}, {"executorIds", Value::List{"member"}}},
       "11111"},
      {"ideas/priv",
       {{"visibility", "private"}, {"icUserId", "owner"}, {"executorIds", Value::List{"member"}}},
       "00111"},
      {"tasks/t1", {{"ideaId", "priv"}}, "00111"},
      {"tasks/t2", {{"ideaId", "no-such-idea"}}, "00001"},
      {"ideas/pub/messages/m1", {{"text", "hi"}}, "00111"},
      {"ideas/priv/resources/r1", {{"url", "x"}}, "00111"},
      {"ideas/pub/comments/c1", {{"text", "nice"}}, "11111"},
      {"ideas/priv/comments/c2", {{"text", "nice"}}, "00111"},
      // A draft belongs to its team, whatever its visibility says.
      {"ideas/draft",
       {{"visibility", "public"},
        {"status", "draft"},
        {"icUserId", "owner"},
        {"executorIds", Value::List{"member"}}},
       "00111"},
      {"ideas/draft/comments/c3", {{"text", "early"}}, "00111"},
      {"notifications/n1", {{"userId", "member"}}, "00010"},
      {"collaborationProposals/p1", {{"proposingIcId", "stranger"}, {"toIdeaId", "pub"}}, "01101"},
      {"users/member", {{"displayName", "M"}}, "11111"},
      {"announcements/a1", {{"title", "News"}}, "11111"},
      {"global-chat/g1", {{"text", "hello city"}}, "01111"},
      {"analytics_events/e1", {{"name", "idea_created"}}, "00001"},
      {"push-notifications/q1", {{"userId", "member"}}, "00000"},
  };
  // Re-putting ideas/pub and ideas/priv overwrites the seeded copies with identical data, so later
  // cases see the same parents.
  for (const auto& [path, data, expected] : cases) {
    EXPECT_EQ(readers(put(path, data)), expected) << path;
  }
}

// A query passes only if its filters confine it to documents the caller may read. Listing
// ["priv","elsewhere"] fails for the owner because "elsewhere" is not theirs. Filtering on
// assigneeIds with an idea id grants nothing.
TEST_F(ReadRulesTest, QueriesMustOnlyReachReadableDocuments) {
  struct Case {
    const char* name;
    Query query;
    const Caller& caller;
    bool allowed;
  };
  const Case cases[] = {
      {"public ideas, newest first",
       query("ideas")
           .where("visibility", FilterOp::kEqual, "public")
           .orderBy("createdAt", Direction::kDescending),
       kVisitor, true},
      {"every idea", query("ideas"), kStranger, false},
      {"every idea as admin", query("ideas"), kAdmin, true},
      {"own ideas", query("ideas").where("icUserId", FilterOp::kEqual, "owner"), kOwner, true},
      {"someone else's ideas", query("ideas").where("icUserId", FilterOp::kEqual, "owner"),
       kStranger, false},
      {"joined ideas", query("ideas").where("executorIds", FilterOp::kArrayContains, "member"),
       kMember, true},
      {"a visitor's empty id", query("ideas").where("icUserId", FilterOp::kEqual, ""), kVisitor,
       false},
      {"tasks of my idea", query("tasks").where("ideaId", FilterOp::kEqual, "priv"), kMember, true},
      {"tasks of another team", query("tasks").where("ideaId", FilterOp::kEqual, "priv"), kStranger,
       false},
      {"all tasks", query("tasks"), kMember, false},
      {"tasks of my ideas, by list",
       query("tasks").where("ideaId", FilterOp::kIn, Value::List{"pub", "priv"}), kMember, true},
      {"tasks of my ideas and another team's",
       query("tasks").where("ideaId", FilterOp::kIn, Value::List{"priv", "elsewhere"}), kOwner,
       false},
      {"tasks of a listed idea I am not on",
       query("tasks").where("ideaId", FilterOp::kIn, Value::List{"pub"}), kStranger, false},
      {"tasks of a list on another field",
       query("tasks").where("assigneeIds", FilterOp::kIn, Value::List{"priv"}), kMember, false},
      {"my team's chat", query("ideas/priv/messages"), kMember, true},
      {"another team's chat", query("ideas/priv/messages"), kStranger, false},
      {"comments on a public idea", query("ideas/pub/comments"), kVisitor, true},
      {"my notifications", query("notifications").where("userId", FilterOp::kEqual, "member"),
       kMember, true},
      {"someone's notifications",
       query("notifications").where("userId", FilterOp::kEqual, "member"), kStranger, false},
      {"proposals to my idea",
       query("collaborationProposals").where("toIdeaId", FilterOp::kEqual, "pub"), kOwner, true},
      {"proposals to another's idea",
       query("collaborationProposals").where("toIdeaId", FilterOp::kEqual, "pub"), kMember, false},
      {"people by keyword", query("users").where("keywords", FilterOp::kArrayContains, "ann"),
       kStranger, true},
      {"people, signed out", query("users"), kVisitor, false},
      {"people by e-mail", query("users").where("email", FilterOp::kEqual, "a@b.c"), kStranger,
       false},
      {"banned people", query("users").where("isBanned", FilterOp::kEqual, true), kAdmin, true},
      {"people by push token", query("users").where("fcmToken", FilterOp::kEqual, "t"), kAdmin,
       false},
      {"the push queue", query("push-notifications"), kAdmin, false},
      {"a collection nobody ruled on", query("secrets"), kAdmin, false},
  };
  // Each case name is printed on failure, since several cases share the same collection.
  for (const auto& [name, q, caller, allowed] : cases) {
    EXPECT_EQ(rules_.canQuery(caller, q, store_), allowed) << name;
  }
}

// The idea page shows an invited user the invitation of a private idea, and the
// research lab lets signed-in outsiders into a resource library its Idea
// Contributor opened; nobody else gains anything.
TEST_F(ReadRulesTest, InvitationsAndOpenResourceLibrariesReachOnlyTheirOutsiders) {
  // guest is a second signed-out-like caller beside kVisitor, so these readers strings have six
  // digits.
  const Caller guest{"anon", true}, invitee{"invitee"};
  auto library = [](bool open) {
    return Value::Map{{"isPublic", true}, {"resourceLibrary", open}};
  };
  // ideas/invite lists "invitee" in invitedUserIds. The lib, shut and privlib ideas differ only in
  // visibility and in whether researchLabVisibility opens the resource library.
  put("ideas/invite", {{"visibility", "private"},
                       {"icUserId", "owner"},
                       {"invitedUserIds", Value::List{"invitee"}}});
  put("ideas/lib",
      {{"visibility", "public"}, {"icUserId", "owner"}, {"researchLabVisibility", library(true)}});
  put("ideas/shut",
      {{"visibility", "public"}, {"icUserId", "owner"}, {"researchLabVisibility", library(false)}});
  put("ideas/privlib",
      {{"visibility", "private"}, {"icUserId", "owner"}, {"researchLabVisibility", library(true)}});
  put("ideas/invitedraft", {{"visibility", "private"},
                            {"status", "draft"},
                            {"icUserId", "owner"},
                            {"invitedUserIds", Value::List{"invitee"}}});
  struct Case {
    const char* path;
    const char* readers;  // visitor, guest, stranger, invitee, owner, admin
  };
  // The invitee reads a private idea and its comments, but not its resources ("000011"). An open
  // library on a public idea admits stranger and invitee but not visitor or guest. The same
  // library on a private idea admits nobody new, and a draft shuts the invitee out.
  const Case cases[] = {
      {"ideas/invite", "000111"},
      {"ideas/invitedraft", "000011"},
      {"ideas/invitedraft/comments/c", "000011"},
      {"ideas/invite/comments/c", "000111"},
      {"ideas/invite/resources/r", "000011"},
      {"ideas/lib/resources/r", "001111"},
      {"ideas/shut/resources/r", "000011"},
      {"ideas/privlib/resources/r", "000011"},
      {"ideas/lib/messages/m", "000011"},
  };
  for (const auto& [path, expected] : cases) {
    auto parsed = DocumentPath::parse(path);
    // Top-level ideas were seeded above and are read back as they are. Subcollection documents are
    // created here with filler data, so the rule depends only on the path.
    auto document = parsed.parent().isTopLevel() ? *store_.get(parsed) : put(path, {{"text", "x"}});
    auto collection = document.path.parent();
    std::string documents, queries;
    for (const auto* caller : {&kVisitor, &guest, &kStranger, &invitee, &kOwner, &kAdmin}) {
      documents += rules_.canRead(*caller, document, store_) ? '1' : '0';
      queries += rules_.canQuery(*caller, Query{collection}, store_) ? '1' : '0';
    }
    EXPECT_EQ(documents, expected) << path;
    // Query results are compared only for subcollections, where querying the whole collection must
    // allow exactly the callers who may read one of its documents.
    if (!collection.isTopLevel()) EXPECT_EQ(queries, expected) << path << " (query)";
  }
  // Being able to read a single invited idea does not let the invitee query ideas by
  // invitedUserIds.
  EXPECT_FALSE(rules_.canQuery(
      invitee, query("ideas").where("invitedUserIds", FilterOp::kArrayContains, "invitee"),
      store_));
}

// visible filters the fields by caller. A stranger sees only displayName, while the profile's own
// user and the admin also see email, isBanned and warnings. fcmToken reaches none of the three.
TEST_F(ReadRulesTest, ProfilesHideTokensAndModerationDetails) {
  auto profile = put("users/member", {{"displayName", "M"},
                                      {"email", "m@example.org"},
                                      {"fcmToken", "secret-token"},
                                      {"isBanned", false},
                                      {"warnings", Value::List{}}});
  auto seen_by = [&](const Caller& caller) {
    std::optional<store::Document> scratch;
    std::vector<std::string> keys;
    for (const auto& [key, value] : rules_.visible(caller, profile, scratch).data.map()) {
      keys.push_back(key);
    }
    return keys;
  };
  using Keys = std::vector<std::string>;
  EXPECT_EQ(seen_by(kStranger), Keys{"displayName"});
  EXPECT_EQ(seen_by(kMember), (Keys{"displayName", "email", "isBanned", "warnings"}));
  EXPECT_EQ(seen_by(kAdmin), (Keys{"displayName", "email", "isBanned", "warnings"}));
}

}  // namespace
}  // namespace quillmere::live
