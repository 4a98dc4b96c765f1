// Every query shape the interface issues may still build its store index
// under the policy that limits clients' reads (a shape the list missed would
// be answered by reading its whole collection).
#include "core/interface_query_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/index_policy.h"
#include "platform/store/postgres_query.h"
#include "platform/store/sqlite_query.h"

namespace quillmere::core {
namespace {

// Lists the JSON query shapes the interface sends, with sample values. It adds the public idea
// list in every combination of its optional filters.
std::vector<std::string> interfaceShapes() {
  std::vector<std::string> shapes = {
      R"({"collection":"ideas","where":[["icUserId","==","u1"]]})",
      R"({"collection":"ideas","where":[["icUserId","==","u1"],["visibility","==","public"]]})",
      R"({"collection":"ideas","where":[["executorIds","array-contains","u1"],["visibility","==","public"]]})",
      R"({"collection":"ideas","where":[["icUserId","==","u1"],["status","==","active"]]})",
      R"({"collection":"ideas","where":[["icUserId","==","u1"]],"orderBy":[["createdAt","desc"]],"limit":25})",
      R"({"collection":"ideas","where":[["executorIds","array-contains","u1"]],"orderBy":[["createdAt","desc"]],"limit":25})",
      R"({"collection":"ideas","where":[["visibility","==","public"]],"orderBy":[["createdAt","desc"]],"limit":25})",
      R"({"collection":"tasks","where":[["ideaId","==","i1"]]})",
      R"({"collection":"tasks","where":[["ideaId","in",["i1","i2"]]]})",
      R"({"collection":"tasks","where":[["ideaId","==","i1"],["assigneeIds","array-contains","u1"]]})",
      R"({"collection":"ideas/i1/comments","orderBy":[["timestamp","desc"]]})",
      R"({"collection":"ideas/i1/resources","orderBy":[["createdAt","desc"]]})",
      R"({"collection":"notifications","where":[["userId","==","u1"]]})",
      R"({"collection":"collaborationProposals","where":[["toIdeaId","==","i1"],["proposingIcId","==","u1"]]})",
      R"({"collection":"users","where":[["username","==","someone"]],"limit":1})",
      R"({"collection":"users","where":[["__name__","in",["u1","u2"]]]})",
      R"({"collection":"users","where":[["role","in",["ic","executor"]],["domains","array-contains","Tech"],["commitment","==","Flexible"]],"orderBy":[["__name__"]],"limit":20})",
  };
  // The public idea list: any of its optional filters, by creation or deadline.
  const std::string optional[] = {
      R"(["progressStage","==","MVP Development"])", R"(["commitmentRequired","==","Flexible"])",
      R"(["skillsRequired","array-contains","Tech"])", R"(["joinability","==","open"])"};
  // Each of the 16 values of `chosen` picks a subset of the four optional filters by its bits, and
  // each subset is ordered two ways, giving 32 shapes. Example: chosen = 5 sets bits 0 and 2,
  // adding the progressStage and skillsRequired filters.
  for (int chosen = 0; chosen < 16; ++chosen) {
    for (const char* order : {"createdAt", "deadline"}) {
      std::string json =
          R"({"collection":"ideas","where":[["visibility","==","public"],["status","==","active"])";
      for (int bit = 0; bit < 4; ++bit) {
        if (chosen & (1 << bit)) json += "," + optional[bit];
      }
      // Closes the where array, then adds the descending order and the page size of 12.
      shapes.push_back(json + R"(],"orderBy":[[")" + order + R"(","desc"]],"limit":12})");
    }
  }
  return shapes;
}

TEST(InterfaceQueryFields, EveryInterfaceShapeMayBuildItsIndex) {
  // One policy, built from the interface's field list, judges every shape.
  store::IndexPolicy policy{.fields = interfaceQueryFields()};
  for (const auto& json : interfaceShapes()) {
    auto query = store::parseQueryJson(json);
    // Each shape must pass validation before it is compiled.
    store::validateQuery(query);
    // Only shapes for which a compiler asks for an index are checked. SQLite and PostgreSQL are
    // checked separately because each compiles its own index.
    if (auto index = store::sqlite::compileQuery(query).index) {
      EXPECT_TRUE(policy.allows(index->fields, 0)) << json;
    }
    if (auto index = store::postgres::compileQuery(query).index) {
      EXPECT_TRUE(policy.allows(index->fields, 0)) << json;
    }
  }
  // A made-up field is not among them.
  auto probe = store::parseQueryJson(R"({"collection":"ideas","where":[["probe1","==",1]]})");
  // A field outside the list compiles to an index the policy rejects, so the checks above are not
  // passing vacuously.
  EXPECT_FALSE(policy.allows(store::sqlite::compileQuery(probe).index->fields, 0));
}

}  // namespace
}  // namespace quillmere::core
