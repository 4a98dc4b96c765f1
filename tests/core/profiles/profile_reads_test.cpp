// The profile reads the interface makes without a signed-in user: by id, by
// username, by ids in groups of 30, and the people search, with the private
// fields still hidden and still unusable in queries.
#include <gtest/gtest.h>

#include "core/read_rules.h"
#include "platform/store/sqlite_store.h"
#include "temp_dir.h"

namespace quillmere::live {
namespace {

using store::FilterOp;
using store::Query;
using api::Caller;
using store::Value;

// A default-built Caller stands for a visitor who is not signed in.
const Caller kVisitor;

// Checks the read rules that addReadRules registers against queries and documents directly, using
// an SQLite store in a temporary directory.
class ProfileReadsTest : public ::testing::Test {
 protected:
  void SetUp() override { core::addReadRules(rules_); }
  static Query users() { return Query{store::CollectionPath::parse("users")}; }

  quillmere::testing::TempDir dir_;
  store::SqliteStore store_{dir_.path() / "store.db"};
  ReadRules rules_;
};

TEST_F(ProfileReadsTest, SignedOutVisitorsMakeTheProfileReads) {
  Value::List ids;
  // Thirty ids make up one full group of the lookup by ids.
  for (int i = 0; i < 30; ++i) ids.emplace_back("user" + std::to_string(i));
  struct Case {
    const char* name;
    Query query;
    bool allowed;
  };
  // Allowed: a username lookup limited to one, names in a group of 30 ids, and the people search
  // restricted to the roles ic, executor and admin, ordered by name, with up to 20 results, extra
  // filters and a page cursor. Refused: an unfiltered read, a role list that includes guest, a
  // filter on email, and a filter on isBanned.
  const Case cases[] = {
      {"by username", users().where("username", FilterOp::kEqual, "ann").limitTo(1), true},
      {"by ids", users().where("__name__", FilterOp::kIn, ids), true},
      {"people search",
       users()
           .where("role", FilterOp::kIn, Value::List{"ic", "executor", "admin"})
           .orderBy("__name__")
           .limitTo(20),
       true},
      {"people search, filtered, next page",
       users()
           .where("role", FilterOp::kIn, Value::List{"ic", "executor", "admin"})
           .where("domains", FilterOp::kArrayContains, "Tech")
           .where("commitment", FilterOp::kEqual, "Flexible")
           .orderBy("__name__")
           .limitTo(20)
           .startAfter("user7", {}),
       true},
      {"every profile", users(), false},
      {"guests", users().where("role", FilterOp::kIn, Value::List{"ic", "guest"}), false},
      {"by e-mail", users().where("email", FilterOp::kEqual, "a@example.org"), false},
      {"banned people by id",
       users().where("__name__", FilterOp::kIn, ids).where("isBanned", FilterOp::kEqual, true),
       false},
  };
  for (const auto& [name, query, allowed] : cases) {
    // Every query is first checked as well-formed, so each refusal is the rules' decision and not
    // a malformed query.
    store::validateQuery(query);
    EXPECT_EQ(rules_.canQuery(kVisitor, query, store_), allowed) << name;
  }
}

TEST_F(ProfileReadsTest, VisitorsSeeProfilesWithoutPrivateFields) {
  store::WriteBatch batch;
  batch.set(store::DocumentPath::parse("users/ann"), {{"displayName", "Ann"},
                                                      {"email", "ann@example.org"},
                                                      {"fcmToken", "secret"},
                                                      {"isBanned", false}});
  store_.commit(batch);
  auto profile = *store_.get(store::DocumentPath::parse("users/ann"));
  // The visitor may read the document, yet visible() strips email, fcmToken and isBanned, leaving
  // only displayName.
  EXPECT_TRUE(rules_.canRead(kVisitor, profile, store_));
  std::optional<store::Document> scratch;
  EXPECT_EQ(rules_.visible(kVisitor, profile, scratch).data,
            Value(Value::Map{{"displayName", "Ann"}}));
}

}  // namespace
}  // namespace quillmere::live
