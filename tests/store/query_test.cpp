// Query validation, the wire form, and the safety of the SQL it compiles to.
#include "platform/store/query.h"

#include <gtest/gtest.h>

#include "platform/store/sqlite_query.h"
#include "test_support.h"

namespace quillmere::store::testing {
namespace {

TEST(QueryJson, RefusesBadShapes) {
  struct Case {
    const char* why;
    std::string json;
  };
  // Each row breaks exactly one rule, and `why` names that rule in the failure message.
  const Case cases[] = {
      {"not an object", R"([1])"},
      {"no collection", R"({"where":[]})"},
      {"document path", R"({"collection":"ideas/a"})"},
      {"unknown key", R"({"collection":"ideas","filter":[]})"},
      {"filter arity", R"({"collection":"ideas","where":[["a","=="]]})"},
      {"unknown operator", R"({"collection":"ideas","where":[["a","!=",1]]})"},
      {"field with a quote", R"({"collection":"ideas","where":[["a'b","==",1]]})"},
      {"field with a dash", R"({"collection":"ideas","where":[["a-b","==",1]]})"},
      {"empty field segment", R"({"collection":"ideas","where":[["a..b","==",1]]})"},
      {"long field", R"({"collection":"ideas","orderBy":[[")" + std::string(257, 'a') + R"("]]})"},
      {"in without list", R"({"collection":"ideas","where":[["a","in",1]]})"},
      {"in empty", R"({"collection":"ideas","where":[["a","in",[]]]})"},
      {"in 31 values",
       R"({"collection":"ideas","where":[["a","in",[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31]]]})"},
      {"two array-contains",
       R"({"collection":"ideas","where":[["a","array-contains",1],["b","array-contains",2]]})"},
      {"array-contains on id",
       R"({"collection":"ideas","where":[["__name__","array-contains","x"]]})"},
      {"id compared with a number", R"({"collection":"ideas","where":[["__name__","==",1]]})"},
      {"id with a slash", R"({"collection":"ideas","where":[["__name__","in",["a/b"]]]})"},
      {"ranges on two fields", R"({"collection":"ideas","where":[["a",">",1],["b","<",2]]})"},
      {"range field not ordered first",
       R"({"collection":"ideas","where":[["a",">",1]],"orderBy":[["b"]]})"},
      {"bad direction", R"({"collection":"ideas","orderBy":[["a","up"]]})"},
      {"field ordered twice", R"({"collection":"ideas","orderBy":[["a"],["a","desc"]]})"},
      {"__name__ not last", R"({"collection":"ideas","orderBy":[["__name__"],["a"]]})"},
      {"zero limit", R"({"collection":"ideas","limit":0})"},
      {"double limit", R"({"collection":"ideas","limit":2.0})"},
      {"cursor without values", R"({"collection":"ideas","orderBy":[["a"]],"startAfter":["x"]})"},
      {"cursor with extra values", R"({"collection":"ideas","startAfter":["x",1]})"},
      {"cursor id not text", R"({"collection":"ideas","startAfter":[1]})"},
      {"malformed value", R"({"collection":"ideas","where":[["a","==",{"$ts":1}]]})"},
  };
  // errorCodeOf gives the error code thrown by the call; each of these shapes must fail as
  // "invalid-argument".
  for (const Case& c : cases) {
    EXPECT_EQ(errorCodeOf([&] { parseQueryJson(c.json); }), "invalid-argument") << c.why;
  }
}

// Every optional key is present, and encodeQueryJson must reproduce the exact input text, so key
// order, number forms and the {"$ts":[s,n]} form are fixed by this string.
TEST(QueryJson, AcceptsTheFullShapeAndWritesItBack) {
  const std::string json =
      R"({"collection":"ideas/x/messages","where":[["status","==","open"],)"
      R"(["executorIds","array-contains","u1"],["__name__","in",["a","b"]],)"
      R"(["at",">=",{"$ts":[5,0]}]],"orderBy":[["at","desc"],["__name__","desc"]],)"
      R"("limit":25,"startAfter":["a",{"$ts":[9,1]}]})";
  Query query = parseQueryJson(json);
  EXPECT_EQ(query.collection.str(), "ideas/x/messages");
  ASSERT_EQ(query.filters.size(), 4u);
  EXPECT_EQ(query.filters[1].op, FilterOp::kArrayContains);
  EXPECT_EQ(query.order_by[0].direction, Direction::kDescending);
  EXPECT_EQ(query.limit, 25);
  // startAfter's first element ("a") is the document id, so values hold only the ordered field's
  // cursor value, the second element.
  EXPECT_EQ(query.start_after->values, std::vector<Value>{ts(9, 1)});
  EXPECT_EQ(encodeQueryJson(query), json);
}

// effectiveOrder appends the id to the query's order, and `order` prints each field followed by +
// for ascending or - for descending.
TEST(QueryOrder, EndsWithTheIdInTheLastDirection) {
  auto order = [](const char* json) {
    std::string out;
    for (const OrderBy& entry : effectiveOrder(parseQueryJson(json))) {
      out += entry.field.str() + (entry.direction == Direction::kAscending ? "+ " : "- ");
    }
    return out;
  };
  EXPECT_EQ(order(R"({"collection":"c"})"), "__name__+ ");
  // An inequality with no orderBy orders by its field first, ascending, then by id.
  EXPECT_EQ(order(R"({"collection":"c","where":[["a","<",1]]})"), "a+ __name__+ ");
  // The id takes the last entry's direction: b is descending, so __name__ gets "-".
  EXPECT_EQ(order(R"({"collection":"c","orderBy":[["a"],["b","desc"]]})"), "a+ b- __name__- ");
  // An explicit __name__ entry is kept as written and not appended a second time.
  EXPECT_EQ(order(R"({"collection":"c","orderBy":[["__name__","desc"]]})"), "__name__- ");
}

// A quoted value, an id containing a quote and a cursor id must reach SQLite only as bound
// parameters; only the field name, already validated, appears in the SQL, wrapped in qm_key.
TEST(QuerySql, KeepsValuesOutOfTheSqlText) {
  const std::string hostile = "x'); DROP TABLE documents; --";
  Query query{coll("ideas")};
  query.where("status", FilterOp::kEqual, hostile)
      .where("__name__", FilterOp::kIn, Value::List{"a'b"})
      .orderBy("createdAt")
      .startAfter("c'd", {hostile});
  // The builder API skips parseQueryJson, so the query is validated explicitly before compiling,
  // as parsing would.
  validateQuery(query);
  auto compiled = sqlite::compileQuery(query);
  EXPECT_EQ(compiled.sql.find("DROP"), std::string::npos);
  EXPECT_EQ(compiled.sql.find("a'b"), std::string::npos);
  EXPECT_EQ(compiled.sql.find("c'd"), std::string::npos);
  EXPECT_NE(compiled.sql.find("qm_key(d.data,'status')"), std::string::npos);
}

// fieldKeyExpression checks field names again even though validation already refused these; a name
// that got past validation yields "internal", not "invalid-argument".
TEST(QuerySql, RefusesUncheckedFieldsAtTheLastStep) {
  EXPECT_EQ(errorCodeOf([] { sqlite::fieldKeyExpression(FieldPath({"a'b"}), "d"); }), "internal");
  EXPECT_EQ(errorCodeOf([] {
              sqlite::fieldKeyExpression(FieldPath({"a", "b c"}), "d");
            }),
            "internal");
}

// compileQuery names the index a shape needs: equality fields sorted by name, then the order
// fields, then id, with " desc" written only on descending entries.
TEST(QuerySql, NamesOneIndexPerShape) {
  auto index = [](const char* json) {
    auto spec = sqlite::compileQuery(parseQueryJson(json)).index;
    return spec ? spec->name : std::string("none");
  };
  EXPECT_EQ(index(R"({"collection":"c"})"), "none");
  // An id-only "in" filter gets no qm_idx index, as does a query with neither filters nor orderBy.
  EXPECT_EQ(index(R"({"collection":"c","where":[["__name__","in",["a"]]]})"), "none");
  EXPECT_EQ(
      index(
          R"({"collection":"c","where":[["isPublic","==",true]],"orderBy":[["createdAt","desc"]]})"),
      "qm_idx(isPublic,createdAt,id)");
  // Equality fields are sorted, so the order of filters does not matter.
  EXPECT_EQ(index(R"({"collection":"c","where":[["b","==",1],["a","==",2]]})"), "qm_idx(a,b,id)");
  // Same filters as the line before in the other order; the sorting gives the same name, so both
  // share one index.
  EXPECT_EQ(index(R"({"collection":"c","where":[["a","==",2],["b","==",1]]})"), "qm_idx(a,b,id)");
  // The id follows the last order field's direction, so b ascending leaves id descending.
  EXPECT_EQ(index(R"({"collection":"c","orderBy":[["a","desc"],["b","asc"]]})"),
            "qm_idx(a,b desc,id desc)");
}

}  // namespace
}  // namespace quillmere::store::testing
