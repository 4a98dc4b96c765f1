// Writes and field transforms through SqliteStore::commit: what each write
// leaves behind, the changes a commit reports, and all-or-nothing batches.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/store/value_json.h"
#include "test_support.h"

namespace quillmere::store::testing {
namespace {

using L = Value::List;
using M = Value::Map;

// Gives each test a fresh store in its own temporary folder, with helpers that build and commit a
// one-write batch.
class WriteTest : public ::testing::Test {
 protected:
  CommitResult commit(const WriteBatch& batch) { return store_->commit(batch); }

  CommitResult set(std::string_view path, M data, std::vector<FieldTransform> transforms = {}) {
    WriteBatch batch;
    batch.set(doc(path), std::move(data), std::move(transforms));
    return commit(batch);
  }

  CommitResult update(std::string_view path, std::vector<FieldUpdate> updates,
                      std::vector<FieldTransform> transforms = {}) {
    WriteBatch batch;
    batch.update(doc(path), std::move(updates), std::move(transforms));
    return commit(batch);
  }

  Value data(std::string_view path) {
    auto document = store_->get(doc(path));
    // An absent document yields a string value, so comparisons fail with readable output instead
    // of a null dereference.
    return document ? document->data : Value("<missing>");
  }

  // Declared before store_, so the folder is created before the store opens and removed only after
  // the store is destroyed.
  TempDir dir_;
  std::unique_ptr<SqliteStore> store_ =
      openStore(dir_, {.synchronous = SqliteStoreOptions::Synchronous::kNormal});
};

// The second set drops "votes" and keeps the created time of the first commit.
TEST_F(WriteTest, SetReplacesTheWholeDocumentAndKeepsItsCreationTime) {
  CommitResult first = set("ideas/a", M{{"title", "one"}, {"votes", 1}});
  CommitResult second = set("ideas/a", M{{"title", "two"}});
  EXPECT_EQ(data("ideas/a"), Value(M{{"title", "two"}}));
  auto document = store_->get(doc("ideas/a"));
  EXPECT_EQ(document->created, first.commit_time);
  EXPECT_EQ(document->updated, second.commit_time);
  EXPECT_LT(first.commit_time, second.commit_time);
  // Each commit advances the sequence by exactly one.
  EXPECT_EQ(second.sequence, first.sequence + 1);
}

TEST_F(WriteTest, UpdateChangesOnlyTheNamedFields) {
  set("ideas/a",
      M{{"title", "one"}, {"votes", 1}, {"owner", M{{"name", "ann"}, {"level", 2}}}, {"flat", 3}});
  // "new.deep.field" creates the missing maps along the way. "flat.x" replaces the number 3 with a
  // map holding x.
  update("ideas/a", {{"votes", 2}, {"owner.level", 3}, {"new.deep.field", true}, {"flat.x", 1}});
  EXPECT_EQ(data("ideas/a"), Value(M{{"title", "one"},
                                     {"votes", 2},
                                     {"owner", M{{"name", "ann"}, {"level", 3}}},
                                     {"new", M{{"deep", M{{"field", true}}}}},
                                     {"flat", M{{"x", 1}}}}));
}

TEST_F(WriteTest, UpdateAddressesKeysWithDotsAndDollarsBySegments) {
  set("ideas/a", M{});
  // Segments given separately are not split at the dot, so "a.b" stays one key.
  update("ideas/a", {{FieldPath({"a.b", "$ts"}), 1}});
  EXPECT_EQ(data("ideas/a"), Value(M{{"a.b", M{{"$ts", 1}}}}));
}

TEST_F(WriteTest, ReportsPreconditionFailures) {
  set("ideas/a", M{});
  // Updating a missing document gives not-found; creating one that exists gives
  // failed-precondition.
  EXPECT_EQ(errorCodeOf([&] { update("ideas/missing", {{"x", 1}}); }), "not-found");
  EXPECT_EQ(errorCodeOf([&] {
              WriteBatch batch;
              batch.create(doc("ideas/a"), M{});
              commit(batch);
            }),
            "failed-precondition");
  // No commit happens here: "a" and "a.b" overlap, and the batch rejects the update as it is
  // added.
  EXPECT_EQ(errorCodeOf([&] {
              WriteBatch batch;
              batch.update(doc("ideas/a"), {{"a", 1}, {"a.b", 2}});
            }),
            "invalid-argument");
  // A NaN value and a string of 1 << 20 bytes are both rejected.
  EXPECT_EQ(errorCodeOf([&] { set("ideas/b", M{{"x", std::nan("")}}); }), "invalid-argument");
  EXPECT_EQ(errorCodeOf([&] {
              set("ideas/b", M{{"x", std::string(1 << 20, 'x')}});
            }),
            "invalid-argument");
}

TEST_F(WriteTest, AddCreatesADocumentWithAGeneratedId) {
  WriteBatch batch;
  DocumentPath path = batch.add(coll("ideas/a/messages"), M{{"text", "hi"}});
  commit(batch);
  EXPECT_EQ(path.parent().str(), "ideas/a/messages");
  // Generated ids are 20 characters long.
  EXPECT_EQ(path.id().size(), 20u);
  EXPECT_EQ(data(path.str()), Value(M{{"text", "hi"}}));
}

TEST_F(WriteTest, DeleteRemovesTheDocumentAndIgnoresMissingOnes) {
  set("ideas/a", M{{"x", 1}});
  WriteBatch batch;
  batch.remove(doc("ideas/a"));
  // Removing a document that does not exist reports no change, so only one entry is expected.
  batch.remove(doc("ideas/never"));
  CommitResult result = commit(batch);
  EXPECT_FALSE(store_->get(doc("ideas/a")));
  ASSERT_EQ(result.changes.size(), 1u);
  EXPECT_TRUE(result.changes[0].before);
  EXPECT_FALSE(result.changes[0].after);
}

TEST_F(WriteTest, ArrayTransformsFollowTheirRules) {
  struct Case {
    const char* name;
    std::optional<Value> before;  // nullopt: the field is missing
    FieldTransform transform;
    Value after;
  };
  const Case cases[] = {
      {"union appends missing elements", L{1, "a"}, FieldTransform::arrayUnion("f", {"a", 2, 2}),
       L{1, "a", 2}},
      {"union treats 1 and 1.0 as equal", L{1}, FieldTransform::arrayUnion("f", {1.0}), L{1}},
      {"union keeps existing duplicates", L{1, 1}, FieldTransform::arrayUnion("f", {2}),
       L{1, 1, 2}},
      {"union on a missing field", std::nullopt, FieldTransform::arrayUnion("f", {3, 3}), L{3}},
      {"union on a non-list", "text", FieldTransform::arrayUnion("f", {3}), L{3}},
      {"removal drops every occurrence", L{1, 2, 1, M{{"k", 1}}},
       FieldTransform::arrayRemove("f", {1, M{{"k", 1.0}}}), L{2}},
      {"removal on a missing field", std::nullopt, FieldTransform::arrayRemove("f", {1}), L{}},
      {"removal on a non-list", 5, FieldTransform::arrayRemove("f", {5}), L{}},
  };
  for (const Case& c : cases) {
    M initial{{"other", 1}};
    // With no before value, the field is left out of the document entirely.
    if (c.before) initial["f"] = *c.before;
    set("ideas/t", initial);
    update("ideas/t", {}, {c.transform});
    EXPECT_EQ(data("ideas/t"), Value(M{{"other", 1}, {"f", c.after}})) << c.name;
    // Value equality treats 1 and 1.0 as equal, so the JSON form is compared as well. It shows
    // whether "union treats 1 and 1.0 as equal" kept the integer 1 rather than adding 1.0.
    EXPECT_EQ(encodeJson(*data("ideas/t").find("f")), encodeJson(c.after)) << c.name;
  }
}

TEST_F(WriteTest, ServerTimestampIsTheCommitTime) {
  CommitResult result =
      set("ideas/a", M{{"title", "x"}}, {FieldTransform::serverTimestamp("meta.createdAt")});
  auto document = store_->get(doc("ideas/a"));
  // The transform's dotted path created a nested "meta" map holding the commit time.
  EXPECT_EQ(*document->data.find(std::vector<std::string>{"meta", "createdAt"}),
            Value(result.commit_time));
  EXPECT_EQ(document->updated, result.commit_time);
}

TEST_F(WriteTest, DeleteFieldRemovesOnlyThatField) {
  set("ideas/a", M{{"keep", 1}, {"nested", M{{"gone", 1}, {"stay", 2}}}});
  update(
      "ideas/a", {},
      {FieldTransform::deleteField("nested.gone"), FieldTransform::deleteField("missing.field")});
  EXPECT_EQ(data("ideas/a"), Value(M{{"keep", 1}, {"nested", M{{"stay", 2}}}}));
}

TEST_F(WriteTest, AFailingWriteLeavesNothingOfItsBatch) {
  set("ideas/existing", M{{"v", 1}});
  WriteBatch batch;
  batch.set(doc("ideas/new"), M{{"v", 1}, {"tags", L{"t"}}});
  batch.update(doc("ideas/existing"), {{"v", 2}});
  // Only this third write fails, yet the two before it must leave nothing behind.
  batch.update(doc("ideas/missing"), {{"v", 1}});
  EXPECT_EQ(errorCodeOf([&] { commit(batch); }), "not-found");
  EXPECT_FALSE(store_->get(doc("ideas/new")));
  EXPECT_EQ(data("ideas/existing"), Value(M{{"v", 1}}));
  Query query{coll("ideas")};
  // The array-contains query checks that no "tags" entry from ideas/new remains either.
  EXPECT_TRUE(store_->query(query.where("tags", FilterOp::kArrayContains, "t")).empty());
}

TEST_F(WriteTest, BatchesHoldAtMost500Writes) {
  WriteBatch batch;
  for (int n = 0; n < 500; ++n) batch.set(doc("ideas/d" + std::to_string(n)), M{{"n", n}});
  // The 501st write is rejected as it is added, and the batch keeps its 500 writes.
  EXPECT_EQ(errorCodeOf([&] { batch.set(doc("ideas/one-more"), M{}); }), "invalid-argument");
  EXPECT_EQ(commit(batch).changes.size(), 500u);
  EXPECT_EQ(store_->query(Query{coll("ideas")}).size(), 500u);
}

TEST_F(WriteTest, ReportsOneChangePerDocumentForTheWholeBatch) {
  set("ideas/a", M{{"v", 1}});
  WriteBatch batch;
  batch.update(doc("ideas/a"), {{"v", 2}});
  batch.update(doc("ideas/a"), {{"w", 3}});
  batch.set(doc("ideas/temp"), M{});
  batch.remove(doc("ideas/temp"));
  batch.set(doc("ideas/b"), M{{"v", 9}});
  CommitResult result = commit(batch);
  // The two updates of ideas/a merge into one change. ideas/temp is created and removed in the
  // same batch, existed neither before nor after, and reports nothing.
  ASSERT_EQ(result.changes.size(), 2u);
  EXPECT_EQ(result.changes[0].path.str(), "ideas/a");
  EXPECT_EQ(result.changes[0].before->data, Value(M{{"v", 1}}));
  EXPECT_EQ(result.changes[0].after->data, Value(M{{"v", 2}, {"w", 3}}));
  EXPECT_EQ(result.changes[1].path.str(), "ideas/b");
  EXPECT_FALSE(result.changes[1].before);
  // Every change carries the batch's single commit time.
  EXPECT_EQ(result.changes[0].after->updated, result.commit_time);
}

TEST_F(WriteTest, ArrayContainsFollowsListChanges) {
  auto holders = [&](Value element) {
    Query query{coll("ideas")};
    return idsOf(store_->query(query.where("tags", FilterOp::kArrayContains, element)));
  };
  set("ideas/a", M{{"tags", L{"x", "y", "x"}}});
  set("ideas/b", M{{"tags", L{"y"}}});
  // Ideas/a holds "x" twice but is listed once.
  EXPECT_EQ(holders("x"), std::vector<std::string>{"a"});
  // arrayRemove drops both occurrences, so no document holds "x" any more.
  update("ideas/a", {}, {FieldTransform::arrayRemove("tags", {"x"})});
  EXPECT_EQ(holders("x"), std::vector<std::string>{});
  EXPECT_EQ(holders("y"), (std::vector<std::string>{"a", "b"}));
  // Replacing the list with a string removes ideas/a from the "y" results.
  update("ideas/a", {{"tags", "not a list"}});
  EXPECT_EQ(holders("y"), std::vector<std::string>{"b"});
  WriteBatch batch;
  batch.remove(doc("ideas/b"));
  commit(batch);
  EXPECT_EQ(holders("y"), std::vector<std::string>{});
}

TEST_F(WriteTest, DataSurvivesReopening) {
  set("ideas/a", M{{"when", ts(5, 6)}, {"$ts", 1}, {"n", 1.0}});
  store_.reset();
  // Reopened with the default options, reading what the first store wrote.
  store_ = openStore(dir_);
  // In JSON a stored key "$ts" is written as "$$ts", the double keeps ".0", and a timestamp
  // becomes {"$ts":[seconds,nanos]}.
  EXPECT_EQ(encodeJson(data("ideas/a")), R"({"$$ts":1,"n":1.0,"when":{"$ts":[5,6]}})");
}

}  // namespace
}  // namespace quillmere::store::testing
