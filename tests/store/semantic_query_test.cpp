// Runs the semantic query table against each backend (SQLite and PostgreSQL;
// another backend adds its own INSTANTIATE_TEST_SUITE_P line), and holds the
// in-memory evaluator to the same rows.
#include <functional>
#include <tuple>

#include "platform/store/query.h"
#include "postgres_test_support.h"
#include "store_backends.h"
#include "semantic_query_cases.h"
#include "test_support.h"

namespace quillmere::store::testing {
namespace {

}  // namespace

void PrintTo(const SemanticCase& row, std::ostream* out) { *out << row.name << ": " << row.query; }

namespace {

class SemanticQueryTest : public ::testing::TestWithParam<std::tuple<Backend, SemanticCase>> {
 protected:
  void SetUp() override {
    store_ = std::get<0>(GetParam()).open(dir_);
    if (!store_) return;  // the backend is not available in this run (skipped)
    for (const DocumentChange& change : store_->commit(semanticFixture()).changes) {
      documents_.push_back(*change.after);
    }
  }

  TempDir dir_;
  std::unique_ptr<Store> store_;
  std::vector<Document> documents_;
};

TEST_P(SemanticQueryTest, StoreReturnsExpectedIds) {
  const SemanticCase& row = std::get<1>(GetParam());
  EXPECT_EQ(idsOf(store_->query(parseQueryJson(row.query))), row.expected);
}

TEST_P(SemanticQueryTest, InMemoryEvaluatorAgrees) {
  const SemanticCase& row = std::get<1>(GetParam());
  Query query = parseQueryJson(row.query);
  EXPECT_EQ(idsOf(evaluateQuery(query, documents_)), row.expected);

  // matches() alone selects the same set the store returns without a limit.
  Query unlimited = query;
  unlimited.limit.reset();
  auto expected = store_->query(unlimited);
  std::vector<std::string> matching;
  for (const Document& document : documents_) {
    if (matches(query, document)) matching.emplace_back(document.id());
  }
  std::sort(matching.begin(), matching.end());
  auto stored = idsOf(expected);
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(matching, stored);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, SemanticQueryTest,
                         ::testing::Combine(::testing::Values(sqliteBackend()),
                                            ::testing::ValuesIn(semanticCases())),
                         [](const auto& info) { return std::get<1>(info.param).name; });

INSTANTIATE_TEST_SUITE_P(Postgres, SemanticQueryTest,
                         ::testing::Combine(::testing::Values(postgresBackend()),
                                            ::testing::ValuesIn(semanticCases())),
                         [](const auto& info) { return std::get<1>(info.param).name; });

}  // namespace
}  // namespace quillmere::store::testing
