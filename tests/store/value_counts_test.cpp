// Value counts (Store::countValues) on each backend: the counts of each
// distinct value and list size, documents lacking the field counted apart,
// the query's filters applied, groups in the order their first document
// (by id) was met, and the same answers as counting the documents in memory.
#include "platform/store/value_counts.h"

#include <functional>

#include "platform/store/value_json.h"
#include "postgres_test_support.h"
#include "store_backends.h"
#include "test_support.h"
#include "value_samples.h"

namespace quillmere::store::testing {
namespace {

using M = Value::Map;
using L = Value::List;

// Exact text of the counts: Value equality takes 1 and 1.0 as equal.
std::vector<std::string> encoded(const std::vector<ValueCount>& counts) {
  std::vector<std::string> out;
  for (const auto& entry : counts) {
    out.push_back((entry.value ? encodeJson(*entry.value) : std::string("(missing)")) + " x" +
                  std::to_string(entry.count) + " from " + entry.first_id);
  }
  return out;
}

CountedField value(std::string_view field) { return {FieldPath::parse(field), CountKey::kValue}; }
CountedField size(std::string_view field) { return {FieldPath::parse(field), CountKey::kListSize}; }

class ValueCountsTest : public BackendTest {};

TEST_P(ValueCountsTest, CountsEachValueAndListSizeInFirstMetOrder) {
  if (!store_) return;
  commit({{"ideas/c", M{{"stage", "MVP"},
                        {"team", L{"u1", "u2"}},
                        {"flag", true},
                        {"profile", M{{"city", "Oslo"}}},
                        {"overview", std::string(900, 'o')}}},
          {"ideas/a",
           M{{"stage", "Launch"}, {"team", L{}}, {"flag", false}, {"domains", L{"Tech", "Legal"}}}},
          {"ideas/e", M{{"stage", "MVP"},
                        {"team", "not a list"},
                        {"flag", true},
                        {"domains", L{"Tech", "Legal"}},
                        {"profile", M{{"city", "Oslo"}}}}},
          {"ideas/b", M{{"stage", 7},
                        {"team", L{"u3", "u4"}},
                        {"domains", L{"Legal"}},
                        {"when", ts(1'700'000'000, 5'000)}}},
          {"ideas/d", M{{"stage", "MVP"}, {"flag", nullptr}, {"when", ts(1'700'000'000, 5'000)}}},
          {"other/x", M{{"stage", "MVP"}}}});
  auto counts = store_->countValues(Query{coll("ideas")},
                                    {value("stage"), size("team"), value("flag"), value("domains"),
                                     value("profile.city"), value("when"), value("absent")});
  ASSERT_EQ(counts.size(), 7u);
  EXPECT_EQ(encoded(counts[0]), (std::vector<std::string>{R"("Launch" x1 from a)", "7 x1 from b",
                                                          R"("MVP" x3 from c)"}));
  EXPECT_EQ(encoded(counts[1]), (std::vector<std::string>{"0 x3 from a", "2 x2 from b"}));
  EXPECT_EQ(encoded(counts[2]), (std::vector<std::string>{"false x1 from a", "(missing) x1 from b",
                                                          "true x2 from c", "null x1 from d"}));
  EXPECT_EQ(encoded(counts[3]),
            (std::vector<std::string>{R"(["Tech","Legal"] x2 from a)", R"(["Legal"] x1 from b)",
                                      "(missing) x2 from c"}));
  EXPECT_EQ(encoded(counts[4]),
            (std::vector<std::string>{"(missing) x3 from a", R"("Oslo" x2 from c)"}));
  EXPECT_EQ(
      encoded(counts[5]),
      (std::vector<std::string>{"(missing) x3 from a", R"({"$ts":[1700000000,5000]} x2 from b)"}));
  EXPECT_EQ(encoded(counts[6]), (std::vector<std::string>{"(missing) x5 from a"}));

  // Filters apply; the same field may be counted by value and by size.
  auto mvp = store_->countValues(Query{coll("ideas")}.where("stage", FilterOp::kEqual, "MVP"),
                                 {size("team"), value("team")});
  EXPECT_EQ(encoded(mvp[0]), (std::vector<std::string>{"2 x1 from c", "0 x2 from d"}));
  EXPECT_EQ(encoded(mvp[1]),
            (std::vector<std::string>{R"(["u1","u2"] x1 from c)", "(missing) x1 from d",
                                      R"("not a list" x1 from e)"}));
  auto none = store_->countValues(Query{coll("nothing")}, {value("stage")});
  EXPECT_EQ(none, (ValueCounts{{}}));
}

TEST_P(ValueCountsTest, EverySampleValueCountsAsInMemory) {
  if (!store_) return;
  auto samples = storableSamples(20261216, 300);
  for (std::size_t start = 0; start < samples.size(); start += kMaxBatchWrites) {
    WriteBatch batch;
    for (std::size_t i = start; i < std::min(samples.size(), start + kMaxBatchWrites); ++i) {
      // Each sample twice, so that equal values must group together.
      batch.set(doc("samples/s" + std::to_string(i)), M{{"v", samples[i]}, {"n", i % 7}});
      if (i % 2 == 0) batch.set(doc("samples/t" + std::to_string(i)), M{{"v", samples[i]}});
    }
    store_->commit(batch);
  }
  Query all{coll("samples")};
  std::vector<CountedField> fields{value("v"), size("v"), value("n")};
  auto counts = store_->countValues(all, fields);
  auto expected = countValuesIn(store_->query(all), fields);
  ASSERT_EQ(counts.size(), expected.size());
  for (std::size_t f = 0; f < counts.size(); ++f) {
    EXPECT_EQ(encoded(counts[f]), encoded(expected[f])) << "field " << f;
  }
}

TEST_P(ValueCountsTest, RefusesWhatCannotReachTheSqlSafely) {
  if (!store_) return;
  std::vector<CountedField> many;
  for (std::size_t i = 0; i <= kMaxCountedFields; ++i)
    many.push_back(value("f" + std::to_string(i)));
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"no field", [&] { store_->countValues(Query{coll("ideas")}, {}); }},
      {"too many fields", [&] { store_->countValues(Query{coll("ideas")}, many); }},
      {"the id", [&] { store_->countValues(Query{coll("ideas")}, {value("__name__")}); }},
      {"a quote",
       [&] {
         store_->countValues(Query{coll("ideas")}, {{FieldPath({"a'b"}), CountKey::kValue}});
       }},
      {"an order", [&] { store_->countValues(Query{coll("ideas")}.orderBy("a"), {value("a")}); }},
      {"a limit", [&] { store_->countValues(Query{coll("ideas")}.limitTo(5), {value("a")}); }},
  };
  for (const auto& [name, call] : cases) EXPECT_EQ(errorCodeOf(call), "invalid-argument") << name;
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ValueCountsTest, ::testing::Values(sqliteBackend()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Postgres, ValueCountsTest, ::testing::Values(postgresBackend()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quillmere::store::testing
