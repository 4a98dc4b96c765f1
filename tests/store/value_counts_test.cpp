// Value counts (Store::countValues) on each backend: the counts of each
// distinct value and list size, documents lacking the field counted apart,
// the query's filters applied, groups in the order their first document
// (by id) was met, and the same answers as counting the documents in memory.
#include "platform/store/value_counts.h"

#include <functional>

#include "platform/store/kept_counts.h"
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
  // Example: a group of three "MVP" values whose first document is c encodes as "\"MVP\" x3 from
  // c"; a range group shows its index, and documents lacking the field show "(missing)".
  std::vector<std::string> out;
  for (const auto& entry : counts) {
    std::string key = entry.range   ? "range " + std::to_string(*entry.range)
                      : entry.value ? encodeJson(*entry.value)
                                    : std::string("(missing)");
    out.push_back(key + " x" + std::to_string(entry.count) + " from " + entry.first_id);
  }
  return out;
}

// value counts by the field's value and size by its list size; ranges below adds timestamp bounds.
CountedField value(std::string_view field) { return {FieldPath::parse(field), CountKey::kValue}; }
CountedField size(std::string_view field) { return {FieldPath::parse(field), CountKey::kListSize}; }

Timestamp instant(std::int64_t seconds, std::int32_t nanoseconds = 0) {
  return Timestamp{seconds, nanoseconds};
}

CountedField ranges(std::string_view field, std::vector<Timestamp> bounds) {
  return {FieldPath::parse(field), CountKey::kTimeRange, std::move(bounds)};
}

// Runs once per backend; on a skipped backend store_ is null and each test returns at once.
class ValueCountsTest : public BackendTest {};

TEST_P(ValueCountsTest, CountsEachValueAndListSizeInFirstMetOrder) {
  if (!store_) return;
  // Written out of id order; counts follow id order a to e, and other/x lies outside the queried
  // collection.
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
  // One result list per field, in the order the fields are given.
  auto counts = store_->countValues(Query{coll("ideas")},
                                    {value("stage"), size("team"), value("flag"), value("domains"),
                                     value("profile.city"), value("when"), value("absent")});
  ASSERT_EQ(counts.size(), 7u);
  // In id order a has "Launch", b has 7, and c, d and e have "MVP", so "MVP" counts 3 from c.
  EXPECT_EQ(encoded(counts[0]), (std::vector<std::string>{R"("Launch" x1 from a)", "7 x1 from b",
                                                          R"("MVP" x3 from c)"}));
  // a's empty list, d's missing field and e's text all count as size 0 (three documents); b and c
  // hold two entries each.
  EXPECT_EQ(encoded(counts[1]), (std::vector<std::string>{"0 x3 from a", "2 x2 from b"}));
  // A stored null (d) is its own group, apart from b, which lacks the field.
  EXPECT_EQ(encoded(counts[2]), (std::vector<std::string>{"false x1 from a", "(missing) x1 from b",
                                                          "true x2 from c", "null x1 from d"}));
  // Lists group as whole values: a and e share ["Tech","Legal"]; entries are not counted one by
  // one.
  EXPECT_EQ(encoded(counts[3]),
            (std::vector<std::string>{R"(["Tech","Legal"] x2 from a)", R"(["Legal"] x1 from b)",
                                      "(missing) x2 from c"}));
  // A dotted path reaches the nested "city" of c and e.
  EXPECT_EQ(encoded(counts[4]),
            (std::vector<std::string>{"(missing) x3 from a", R"("Oslo" x2 from c)"}));
  EXPECT_EQ(
      encoded(counts[5]),
      (std::vector<std::string>{"(missing) x3 from a", R"({"$ts":[1700000000,5000]} x2 from b)"}));
  // A field no document holds gives one missing group covering all five.
  EXPECT_EQ(encoded(counts[6]), (std::vector<std::string>{"(missing) x5 from a"}));

  // Filters apply; the same field may be counted by value and by size.
  auto mvp = store_->countValues(Query{coll("ideas")}.where("stage", FilterOp::kEqual, "MVP"),
                                 {size("team"), value("team")});
  // The filter keeps c, d and e: c's list has size 2, while d's missing team and e's text both
  // count as size 0, first met at d.
  EXPECT_EQ(encoded(mvp[0]), (std::vector<std::string>{"2 x1 from c", "0 x2 from d"}));
  EXPECT_EQ(encoded(mvp[1]),
            (std::vector<std::string>{R"(["u1","u2"] x1 from c)", "(missing) x1 from d",
                                      R"("not a list" x1 from e)"}));
  auto none = store_->countValues(Query{coll("nothing")}, {value("stage")});
  // An empty collection still gives one list per field, each of them empty.
  EXPECT_EQ(none, (ValueCounts{{}}));
}

// Timestamps count by how many bounds are at or before them, to the
// microsecond (a bound's own instant counts from it on, a microsecond before
// it not); other values, texts included, count by value.
TEST_P(ValueCountsTest, CountsTimestampsInRangesOfTheBounds) {
  if (!store_) return;
  constexpr std::int64_t kDay = 86'400;
  const std::int64_t base = 1'700'000'000;
  auto at = [&](std::int64_t seconds, std::int32_t nanos = 0) { return ts(seconds, nanos); };
  commit({{"events/a", M{{"at", at(base - kDay)}}},
          {"events/b", M{{"at", at(base)}}},
          {"events/c", M{{"at", at(base - 1, 999'999'000)}}},  // a microsecond before base
          {"events/d", M{{"at", at(base + kDay, 500)}}},       // within base + a day's microsecond
          {"events/e", M{{"at", at(base + 2 * kDay)}}},
          {"events/f", M{{"at", "2026-02-10"}}},
          {"events/g", M{{"at", at(base + 3 * kDay)}}},
          {"events/h", M{{"other", 1}}},
          {"events/i", M{{"at", at(base - 2 * kDay)}}}});
  // A timestamp's range is the count of bounds at or before it: a, c (a microsecond before base)
  // and i fall in range 0; b in 1; d, whose 500 ns are dropped to the microsecond, in 2; e and g
  // in 3. The text of f counts by value and h is missing.
  std::vector<Timestamp> bounds{instant(base), instant(base + kDay), instant(base + 2 * kDay)};
  auto counts = store_->countValues(Query{coll("events")}, {ranges("at", bounds), value("other")});
  EXPECT_EQ(encoded(counts[0]),
            (std::vector<std::string>{"range 0 x3 from a", "range 1 x1 from b", "range 2 x1 from d",
                                      "range 3 x2 from e", R"("2026-02-10" x1 from f)",
                                      "(missing) x1 from h"}));
  // The store's counts must equal countValuesIn applied to the same documents read back.
  EXPECT_EQ(counts, countValuesIn(store_->query(Query{coll("events")}),
                                  {ranges("at", bounds), value("other")}));

  // Filters apply to ranges as to values.
  auto later = store_->countValues(
      Query{coll("events")}.where("at", FilterOp::kGreaterOrEqual, at(base + kDay)),
      {ranges("at", {instant(base + 2 * kDay)})});
  EXPECT_EQ(encoded(later[0]),
            (std::vector<std::string>{"range 0 x1 from d", "range 1 x2 from e"}));
}

TEST_P(ValueCountsTest, EverySampleValueCountsAsInMemory) {
  if (!store_) return;
  auto samples = storableSamples(20261216, 300);
  // Written in batches of at most kMaxBatchWrites.
  for (std::size_t start = 0; start < samples.size(); start += kMaxBatchWrites) {
    WriteBatch batch;
    for (std::size_t i = start; i < std::min(samples.size(), start + kMaxBatchWrites); ++i) {
      // Each sample twice, so that equal values must group together.
      batch.set(doc("samples/s" + std::to_string(i)), M{{"v", samples[i]}, {"n", i % 7}});
      // Even-numbered samples are written a second time as "t" documents, and "n" takes seven
      // values, so groups hold more than one document.
      if (i % 2 == 0) batch.set(doc("samples/t" + std::to_string(i)), M{{"v", samples[i]}});
    }
    store_->commit(batch);
  }
  Query all{coll("samples")};
  std::vector<CountedField> fields{value("v"), size("v"), value("n"),
                                   ranges("v", {instant(0), instant(1'700'000'000, 1'000)})};
  auto counts = store_->countValues(all, fields);
  auto expected = countValuesIn(store_->query(all), fields);
  ASSERT_EQ(counts.size(), expected.size());
  for (std::size_t f = 0; f < counts.size(); ++f) {
    // Compared as encoded text, since Value equality would take 1 and 1.0 as equal.
    EXPECT_EQ(encoded(counts[f]), encoded(expected[f])) << "field " << f;
  }
}

TEST_P(ValueCountsTest, RefusesWhatCannotReachTheSqlSafely) {
  if (!store_) return;
  std::vector<CountedField> many;
  // One field more than kMaxCountedFields.
  for (std::size_t i = 0; i <= kMaxCountedFields; ++i)
    many.push_back(value("f" + std::to_string(i)));
  // Each call must throw a StoreError with code invalid-argument.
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
      {"a range without bounds",
       [&] { store_->countValues(Query{coll("ideas")}, {ranges("a", {})}); }},
      {"bounds out of order",
       [&] {
         store_->countValues(Query{coll("ideas")}, {ranges("a", {instant(5), instant(4)})});
       }},
      {"equal bounds",
       [&] {
         // The two bounds differ by 999 ns, less than a microsecond, so they count as equal.
         store_->countValues(Query{coll("ideas")}, {ranges("a", {instant(5), instant(5, 999)})});
       }},
      {"too many bounds",
       [&] {
         std::vector<Timestamp> bounds;
         // One bound more than kMaxCountBounds.
         for (std::size_t i = 0; i <= kMaxCountBounds; ++i)
           bounds.push_back(instant(static_cast<std::int64_t>(i)));
         store_->countValues(Query{coll("ideas")}, {ranges("a", bounds)});
       }},
      {"a bound too distant",
       [&] {
         store_->countValues(Query{coll("ideas")},
                             {ranges("a", {instant(0), instant(9'000'000'000'001)})});
       }},
      {"bounds on a value count",
       [&] {
         // Bounds are accepted only on a range count.
         store_->countValues(Query{coll("ideas")},
                             {{FieldPath::parse("a"), CountKey::kValue, {instant(5)}}});
       }},
  };
  for (const auto& [name, call] : cases) EXPECT_EQ(errorCodeOf(call), "invalid-argument") << name;
}

// Counts kept in memory answer as the store counts, across creations,
// updates, fields removed, deletions, other collections' writes and many
// values no document holds any more.
TEST_P(ValueCountsTest, KeptCountsFollowCommitsAsTheStoreCounts) {
  if (!store_) return;
  const std::int64_t base = 1'700'000'000;
  commit(
      {{"ideas/c", M{{"stage", "MVP"},
                     {"team", L{"u1", "u2"}},
                     {"at", ts(base)},
                     {"flag", true},
                     {"crew", L{"a", "b", "c"}},
                     {"profile", M{{"city", "Oslo"}}}}},
       {"ideas/a", M{{"stage", "Launch"}, {"team", L{}}, {"at", ts(base - 10)}, {"flag", false}}},
       {"ideas/e",
        M{{"stage", "MVP"}, {"team", "not a list"}, {"at", "2026-02-10"}, {"flag", true}}},
       {"ideas/b", M{{"stage", 7}, {"at", ts(base + 10, 500'000)}}},
       {"other/x", M{{"stage", "MVP"}}}});
  // "crew" is kept as list sizes only; read again in pages of 100.
  KeptCounts kept(coll("ideas"),
                  {value("stage"), value("team"), value("at"), value("flag"), value("profile.city"),
                   size("crew")},
                  100);
  // The compared fields mix ones that are kept (stage, team, at, flag, city, crew sizes) with team
  // sizes and a range over "at".
  const std::vector<CountedField> fields{
      value("stage"),        size("team"),
      value("team"),         ranges("at", {instant(base - 5), instant(base + 10)}),
      value("profile.city"), value("flag"),
      size("crew")};
  const std::vector<std::pair<std::string, Query>> queries{
      {"all", Query{coll("ideas")}},
      {"flagged", Query{coll("ideas")}.where("flag", FilterOp::kEqual, true)},
      {"since base", Query{coll("ideas")}
                         .where("at", FilterOp::kGreaterOrEqual, ts(base))
                         .where("at", FilterOp::kLess, ts(base + 20))},
      {"in", Query{coll("ideas")}.where("stage", FilterOp::kIn, L{"MVP", 7})},
  };
  // For every query and field, the kept counts must give exactly the same text as the store's own
  // count.
  auto expectSame = [&](const std::string& when) {
    for (const auto& [name, query] : queries) {
      auto expected = store_->countValues(query, fields);
      auto counted = kept.count(*store_, query, fields);
      ASSERT_EQ(counted.size(), expected.size());
      for (std::size_t f = 0; f < fields.size(); ++f) {
        EXPECT_EQ(encoded(counted[f]), encoded(expected[f]))
            << when << ", " << name << ", field " << f;
      }
    }
  };
  expectSame("first read");

  // Creates d, replaces c (dropping flag and profile, and shrinking crew to one), removes a, and
  // writes another collection, which the kept "ideas" counts must ignore.
  WriteBatch changes;
  changes.set(doc("ideas/d"), M{{"stage", "Launch"},
                                {"team", L{"u3"}},
                                {"at", ts(base + 5)},
                                {"flag", true},
                                {"profile", M{{"city", "Rome"}}}});
  changes.set(doc("ideas/c"),
              M{{"stage", "Launch"}, {"team", L{"u1"}}, {"at", ts(base)}, {"crew", L{"a"}}});
  changes.remove(doc("ideas/a"));
  changes.set(doc("other/y"), M{{"stage", "Gone"}});
  store_->commit(changes);
  expectSame("after changes");

  // A thousand values met and dropped again: the kept dictionaries shrink
  // back, and the counts stay right.
  for (int round = 0; round < 2; ++round) {
    WriteBatch many;
    // 900 documents across two commits, each with its own stage, so the stage dictionary grows by
    // 900 values.
    for (int i = 0; i < 450; ++i) {
      many.set(doc("ideas/m" + std::to_string(round * 450 + i)),
               M{{"stage", "stage " + std::to_string(round * 450 + i)}, {"at", ts(base + i)}});
    }
    store_->commit(many);
  }
  expectSame("with many");
  // Kept counts first read with many documents, in pages of 100.
  KeptCounts fresh(coll("ideas"), {value("stage"), value("at")}, 100);
  EXPECT_EQ(encoded(fresh.count(*store_, Query{coll("ideas")}, {value("stage"), value("at")})[1]),
            encoded(store_->countValues(Query{coll("ideas")}, {value("stage"), value("at")})[1]));
  for (int round = 0; round < 2; ++round) {
    WriteBatch gone;
    // All 900 are removed again, and b is replaced by a document holding only a stage, so its "at"
    // drops out.
    for (int i = 0; i < 450; ++i) gone.remove(doc("ideas/m" + std::to_string(round * 450 + i)));
    store_->commit(gone);
  }
  commit({{"ideas/b", M{{"stage", "MVP"}}}});
  expectSame("after dropping them");

  // Fields it does not keep (or keeps only the sizes of) are the store's to count.
  for (const auto& other : {value("title"), value("crew")}) {
    // "title" is not kept and "crew" only by size, so these value counts must still match the
    // store's.
    EXPECT_EQ(encoded(kept.count(*store_, Query{coll("ideas")}, {other})[0]),
              encoded(store_->countValues(Query{coll("ideas")}, {other})[0]));
  }
}

// The test name takes the backend's name; the Postgres run returns early when there is no
// PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Sqlite, ValueCountsTest, ::testing::Values(sqliteBackend()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Postgres, ValueCountsTest, ::testing::Values(postgresBackend()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quillmere::store::testing
