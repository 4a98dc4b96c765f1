// The store's hot paths, on SQLite files in a temporary folder (built once
// per process, removed at exit). Each benchmark runs five repetitions and
// reports their mean, median and spread.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/sqlite_store.h"

namespace quillmere::store {
namespace {

constexpr int kIdeas = 100'000;

// Owns a uniquely named folder for the benchmark databases: mkdtemp replaces the trailing XXXXXX
// in place, which is why the pattern is a writable std::string.
class BenchDir {
 public:
  BenchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillmere-store-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
  }
  ~BenchDir() {
    // The error_code overload keeps a failed removal from throwing out of a destructor at exit.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Built on first use; since IdeaFixture's constructor calls this first, the folder is destroyed
// after the fixture, so the store closes before its file is removed.
BenchDir& benchDir() {
  static BenchDir dir;
  return dir;
}

// 100,000 ideas with generated ids; two in three are public; createdAt is
// spread over about a year, not in id order.
struct IdeaFixture {
  std::unique_ptr<SqliteStore> store;
  // Paths of the written ideas in write order, which BM_GetByPath reads from.
  std::vector<DocumentPath> paths;
  Query newest_public{CollectionPath::parse("ideas")};

  IdeaFixture() {
    store = std::make_unique<SqliteStore>(
        benchDir().path() / "ideas.db",
        SqliteStoreOptions{.synchronous = SqliteStoreOptions::Synchronous::kNormal});
    const char* statuses[] = {"open", "forming", "active", "closed"};
    auto ideas = CollectionPath::parse("ideas");
    // Each commit holds kMaxBatchWrites ideas; the inner bound n < kIdeas trims the last batch.
    for (int start = 0; start < kIdeas; start += kMaxBatchWrites) {
      WriteBatch batch;
      for (int n = start; n < start + static_cast<int>(kMaxBatchWrites) && n < kIdeas; ++n) {
        // 7919 times n modulo the 31,536,000 seconds of a year scatters the dates: n = 1 gives
        // 1,700,007,919, and n = 4000 gives 1,700,140,000.
        std::int64_t seconds = 1'700'000'000 + (static_cast<std::int64_t>(n) * 7919) % 31'536'000;
        paths.push_back(batch.add(
            ideas, Value::Map{{"title", "Idea number " + std::to_string(n)},
                              {"summary", "A short description of what the idea is about."},
                              {"isPublic", n % 3 != 0},
                              {"status", statuses[n % 4]},
                              {"authorId", "user" + std::to_string(n % 1000)},
                              {"tags", Value::List{"tag" + std::to_string(n % 50), "city"}},
                              {"votes", n % 97},
                              {"createdAt", Timestamp{seconds, (n * 13) % 1'000'000'000}}}));
      }
      store->commit(batch);
    }
    newest_public.where("isPublic", FilterOp::kEqual, true)
        .orderBy("createdAt", Direction::kDescending)
        .limitTo(25);
    store->query(newest_public);  // creates the index outside the timings
  }
};

// Shared by both query benchmarks and built on its first call, which comes before the timed loop.
IdeaFixture& ideaFixture() {
  static IdeaFixture fixture;
  return fixture;
}

void BM_NewestPublicIdeas(benchmark::State& state) {
  IdeaFixture& fixture = ideaFixture();
  for (auto _ : state) {
    auto documents = fixture.store->query(fixture.newest_public);
    // A third of the ideas are private, leaving tens of thousands of public ones, so any shorter
    // answer means the query went wrong.
    if (documents.size() != 25) state.SkipWithError("expected 25 ideas");
    benchmark::DoNotOptimize(documents);
  }
}
BENCHMARK(BM_NewestPublicIdeas)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_GetByPath(benchmark::State& state) {
  IdeaFixture& fixture = ideaFixture();
  std::size_t next = 0;
  for (auto _ : state) {
    auto document = fixture.store->get(fixture.paths[next]);
    // Stepping by 7919, which shares no factor with 100,000, visits every path once before
    // repeating and avoids reading neighbouring rows.
    next = (next + 7919) % fixture.paths.size();
    if (!document) state.SkipWithError("missing idea");
    benchmark::DoNotOptimize(document);
  }
}
BENCHMARK(BM_GetByPath)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One small document set per commit; argument 1 = synchronous FULL, 0 = NORMAL.
void BM_CommitOneDocument(benchmark::State& state) {
  bool full = state.range(0) == 1;
  // Each mode writes its own file, and the store is opened anew each time the function is called.
  SqliteStore store(benchDir().path() / (full ? "commit-full.db" : "commit-normal.db"),
                    {.synchronous = full ? SqliteStoreOptions::Synchronous::kFull
                                         : SqliteStoreOptions::Synchronous::kNormal});
  auto tasks = CollectionPath::parse("tasks");
  std::int64_t n = 0;
  for (auto _ : state) {
    WriteBatch batch;
    // Ids cycle over t0 to t99, so after the first hundred commits each set overwrites an existing
    // document.
    batch.set(tasks.document("t" + std::to_string(n % 100)),
              Value::Map{{"title", "Write the report"}, {"done", n % 2 == 0}, {"n", n}});
    ++n;
    store.commit(batch);
  }
  state.SetLabel(full ? "synchronous=FULL" : "synchronous=NORMAL");
}
BENCHMARK(BM_CommitOneDocument)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quillmere::store
