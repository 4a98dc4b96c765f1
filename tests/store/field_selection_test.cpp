// Field-selecting reads (Store::queryFields) on each backend: the selected
// fields equal those of the whole documents, exactly (types, timestamps,
// escaped keys), fields a document lacks stay absent, and the query's
// filters, order and limit apply as for a whole read.
#include "platform/store/field_selection.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>

#include "platform/store/value_json.h"
#include "postgres_test_support.h"
#include "store_backends.h"
#include "test_support.h"
#include "value_samples.h"

namespace quillmere::store::testing {
namespace {

using M = Value::Map;
using L = Value::List;

// Exact comparison: Value equality takes 1 and 1.0 as equal.
std::vector<std::string> encoded(const std::vector<Document>& documents) {
  // Pairs each id with its JSON encoding. That keeps integer and double apart, and also catches
  // order differences.
  std::vector<std::string> out;
  for (const Document& document : documents) {
    out.push_back(std::string(document.id()) + " " + encodeJson(document.data));
  }
  return out;
}

// What queryFields must answer: the whole read, cut down in memory.
std::vector<Document> selectedInMemory(Store& store, const Query& query,
                                       const FieldSelection& selection) {
  // Runs the whole query and cuts each document down with selectFields, the reference that
  // queryFields must match.
  auto documents = store.query(query);
  for (Document& document : documents) document.data = selectFields(document.data, selection);
  return documents;
}

// The fixture is parameterised by backend. store_ is null when that backend is unavailable, and
// the tests then return without checking anything.
class FieldSelectionTest : public BackendTest {};

TEST_P(FieldSelectionTest, EverySampleValueReadsBackAsStored) {
  if (!store_) return;
  auto samples = storableSamples(20261216, 400);
  // Commits in batches of at most kMaxBatchWrites. The last batch holds whatever remains.
  for (std::size_t start = 0; start < samples.size(); start += kMaxBatchWrites) {
    WriteBatch batch;
    for (std::size_t i = start; i < std::min(samples.size(), start + kMaxBatchWrites); ++i) {
      batch.set(doc("samples/s" + std::to_string(i)),
                M{{"v", samples[i]}, {"bulk", std::string(300, 'x')}, {"n", i}});
    }
    store_->commit(batch);
  }
  Query all{coll("samples")};
  FieldSelection selection{"v", "n"};
  // Selects only "v" and "n", so "bulk" must be missing from every result.
  auto selected = store_->queryFields(all, selection);
  ASSERT_EQ(selected.size(), samples.size());
  EXPECT_EQ(encoded(selected), encoded(selectedInMemory(*store_, all, selection)));
  for (const Document& document : selected) {
    EXPECT_EQ(document.data.map().count("bulk"), 0u) << document.id();
    // The index stored in "n", not the document id, finds the sample this document was written
    // from.
    const auto& sample = samples.at(static_cast<std::size_t>(document.data.find("n")->integer()));
    // Equal as values: PostgreSQL reads -0.0 back as 0.0, whole or selected.
    EXPECT_EQ(*document.data.find("v"), sample) << encodeJson(sample);
  }
}

// The shapes the administration summaries read: missing fields, null,
// nested maps, lists of texts and of maps, timestamps and ISO texts.
TEST_P(FieldSelectionTest, MissingNestedAndListFieldsAsInTheWholeDocument) {
  if (!store_) return;
  // "full" covers escapes, non-ASCII text, lists of maps, keys starting with $, a timestamp,
  // INT64_MIN, null and a long text. In "sparse", profile is a text, so nested selections under it
  // find nothing. "empty" has no fields.
  commit(
      {{"ideas/full", M{{"title", "Quote \" and \\ and line\nbreak, caf\u00e9"},
                        {"executorIds", L{"u1", "u2"}},
                        {"events", L{M{{"eventType", "a"}, {"$meta", M{{"$$x", 1}}}}, M{}}},
                        {"profile", M{{"city", "Oslo"}, {"geo", M{{"lat", 59.9}, {"lng", 10.0}}}}},
                        {"createdAt", ts(1'700'000'000, 123'456'000)},
                        {"lastActivityAt", "2026-03-01T10:00:00.000Z"},
                        {"progressPercentage", 2.0},
                        {"big", INT64_MIN},
                        {"flag", false},
                        {"gone", nullptr},
                        {"overview", std::string(2000, 'o')}}},
       {"ideas/sparse", M{{"profile", "not a map"}, {"executorIds", L{}}}},
       {"ideas/empty", M{}}});
  struct Case {
    const char* name;
    FieldSelection selection;
  };
  // Each selection is compared between queryFields and the in-memory cut. The last case reaches
  // into a text, a list and a timestamp, none of which are maps, so nothing is found.
  const Case cases[] = {
      {"top-level values", {"title", "progressPercentage", "big", "flag", "gone"}},
      {"lists of texts and of maps", {"executorIds", "events"}},
      {"timestamps and ISO texts", {"createdAt", "lastActivityAt"}},
      {"nested fields and a non-map parent", {"profile.city", "profile.geo.lat", "profile.zip"}},
      {"a whole map", {"profile"}},
      {"fields nobody has", {"absent", "title.length", "executorIds.0", "createdAt.seconds"}},
  };
  Query all{coll("ideas")};
  for (const Case& c : cases) {
    EXPECT_EQ(encoded(store_->queryFields(all, c.selection)),
              encoded(selectedInMemory(*store_, all, c.selection)))
        << c.name;
  }

  // Spelled out once, so that a shared mistake of both paths cannot hide.
  auto nested = store_->queryFields(all, {"profile.geo.lat", "profile.zip", "gone", "absent"});
  // Documents come back ordered by id: empty, full, sparse.
  ASSERT_EQ(nested.size(), 3u);
  EXPECT_EQ(nested[0].id(), "empty");
  EXPECT_EQ(encodeJson(nested[0].data), "{}");
  EXPECT_EQ(nested[1].id(), "full");
  // The null field is kept because it exists. Inside profile only geo.lat survives, and the
  // missing zip adds nothing.
  EXPECT_EQ(encodeJson(nested[1].data), R"({"gone":null,"profile":{"geo":{"lat":59.9}}})");
  // In sparse, profile is a text, so profile.geo.lat finds nothing and no profile key appears.
  EXPECT_EQ(encodeJson(nested[2].data), "{}");
}

TEST_P(FieldSelectionTest, TheQueryFiltersOrdersAndLimitsAsAWholeRead) {
  if (!store_) return;
  commitListFixture(*store_);
  FieldSelection selection{"stage", "createdAt"};
  // An equality filter, two array-contains filters in both orders, limits, and a startAfter cursor
  // over id and timestamp.
  const char* queries[] = {
      R"({"collection":"ideas","where":[["stage","==","b"]],"orderBy":[["createdAt","desc"]],"limit":7})",
      R"({"collection":"ideas","where":[["tags","array-contains","rare"]],"orderBy":[["createdAt","asc"]],"limit":3})",
      R"({"collection":"ideas","where":[["tags","array-contains","common"]],"orderBy":[["createdAt","desc"]],"limit":4})",
      R"({"collection":"ideas","orderBy":[["createdAt","asc"]],"startAfter":["i10",{"$ts":[10,0]}]})",
  };
  for (const char* json : queries) {
    Query query = parseQueryJson(json);
    auto selected = store_->queryFields(query, selection);
    // A non-empty result keeps the equality check from passing on two empty lists.
    EXPECT_FALSE(selected.empty()) << json;
    EXPECT_EQ(encoded(selected), encoded(selectedInMemory(*store_, query, selection))) << json;
  }
  // A query the store refuses is refused here too.
  EXPECT_EQ(errorCodeOf([&] { store_->queryFields(Query{coll("ideas")}.limitTo(0), selection); }),
            "invalid-argument");
}

// One suite per backend, named by the backend's name.
INSTANTIATE_TEST_SUITE_P(Sqlite, FieldSelectionTest, ::testing::Values(sqliteBackend()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Postgres, FieldSelectionTest, ::testing::Values(postgresBackend()),
                         [](const auto& info) { return info.param.name; });

TEST(FieldSelection, RefusesWhatCannotReachTheSqlSafely) {
  std::vector<FieldPath> many;
  // Builds kMaxSelectedFields + 1 fields, one more than allowed.
  for (std::size_t i = 0; i <= kMaxSelectedFields; ++i) {
    many.push_back(FieldPath::parse("f" + std::to_string(i)));
  }
  // Refused are an empty selection, the document id, a quote, a dash, a field together with one
  // inside it, a duplicate, and one field too many.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"no field", [] { FieldSelection(std::vector<FieldPath>{}); }},
      {"the id", [] { FieldSelection{"__name__"}; }},
      {"a quote", [] { FieldSelection(std::vector<FieldPath>{FieldPath({"a'b"})}); }},
      {"a dash",
       [] {
         FieldSelection{"title", "a-b"};
       }},
      {"a field inside another",
       [] {
         FieldSelection{"profile", "profile.city"};
       }},
      {"the same field twice",
       [] {
         FieldSelection{"title", "title"};
       }},
      {"too many fields", [&] { FieldSelection selection(many); }},
  };
  for (const auto& [name, make] : cases) EXPECT_EQ(errorCodeOf(make), "invalid-argument") << name;
  // Two fields that only share a parent map do not overlap, so both are kept.
  FieldSelection siblings{"a.b", "a.c"};
  EXPECT_EQ(siblings.fields().size(), 2u);
}

}  // namespace
}  // namespace quillmere::store::testing
