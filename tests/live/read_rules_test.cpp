#include "core/read_rules.h"

#include <gtest/gtest.h>

#include "platform/store/sqlite_store.h"

namespace quillmere::live {
namespace {

using store::Direction;
using store::FilterOp;
using store::Query;

class IdeasReadRuleTest : public ::testing::Test {
 protected:
  void SetUp() override { core::addReadRules(rules_); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  store::Document idea(std::string_view visibility) {
    store::Document document{store::DocumentPath::parse("ideas/i1")};
    document.data = store::Value::Map{{"visibility", visibility},
                                      {"icUserId", "owner"},
                                      {"executorIds", store::Value::List{"member"}}};
    return document;
  }

  std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                               ("quillmere-rules-test-" + std::to_string(::getpid()));
  store::SqliteStore store_{(std::filesystem::create_directories(dir_), dir_ / "s.db")};
  ReadRules rules_;
};

TEST_F(IdeasReadRuleTest, Documents) {
  const Caller visitor, stranger{"stranger"}, owner{"owner"}, member{"member"},
      admin{"someone", false, true};
  struct Case {
    const char* who;
    const Caller& caller;
    bool public_idea, private_idea;
  };
  const Case cases[] = {{"visitor", visitor, true, false},
                        {"stranger", stranger, true, false},
                        {"owner", owner, true, true},
                        {"member", member, true, true},
                        {"admin", admin, true, true}};
  for (const auto& [who, caller, public_idea, private_idea] : cases) {
    EXPECT_EQ(rules_.canRead(caller, idea("public"), store_), public_idea) << who;
    EXPECT_EQ(rules_.canRead(caller, idea("private"), store_), private_idea) << who;
  }
}

TEST_F(IdeasReadRuleTest, QueriesMustOnlyReachReadableIdeas) {
  auto ideas = [] { return Query{store::CollectionPath::parse("ideas")}; };
  const Caller visitor, user{"u1"}, admin{"a", false, true};
  struct Case {
    const char* name;
    Query query;
    const Caller& caller;
    bool allowed;
  };
  const Case cases[] = {
      {"public ideas, newest first",
       ideas()
           .where("visibility", FilterOp::kEqual, "public")
           .orderBy("createdAt", Direction::kDescending),
       visitor, true},
      {"every idea", ideas(), visitor, false},
      {"every idea as admin", ideas(), admin, true},
      {"own ideas", ideas().where("icUserId", FilterOp::kEqual, "u1"), user, true},
      {"someone else's ideas", ideas().where("icUserId", FilterOp::kEqual, "u2"), user, false},
      {"joined ideas", ideas().where("executorIds", FilterOp::kArrayContains, "u1"), user, true},
      {"visitor claiming an empty id", ideas().where("icUserId", FilterOp::kEqual, ""), visitor,
       false},
      {"private ideas", ideas().where("visibility", FilterOp::kEqual, "private"), user, false},
  };
  for (const auto& [name, query, caller, allowed] : cases) {
    EXPECT_EQ(rules_.canQuery(caller, query, store_), allowed) << name;
  }
  EXPECT_FALSE(rules_.canQuery(admin, Query{store::CollectionPath::parse("tasks")}, store_))
      << "collections without a rule are closed";
}

}  // namespace
}  // namespace quillmere::live
