// How long getComprehensiveAnalytics takes over a large community: counting
// the values of the users' and ideas' fields (in the store, and from counts
// kept in memory as the server does), reading the newest 1,000 event
// documents, and summarising; then the ideas table's first page
// (getAnalyticsIdeaRows, newest first and sorted by title) and a page deep in.
//
//   analytics_bench [--users N] [--ideas N] [--runs R] [--postgres CONNINFO]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "admin/analytics_idea_rows.h"
#include "admin/analytics_summary.h"
#include "bench_store.h"
#include "community_seed.h"
#include "platform/store/postgres_store.h"
#include "platform/store/sqlite_store.h"

namespace {

using namespace quillmere;
using store::Value;
using Clock = std::chrono::steady_clock;

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// This process's resident memory in MB (Linux).
double residentMb() {
  // Parses the first two numbers of /proc/self/statm, where the second is the resident size in
  // pages, and scales it by the page size into MB; for example 25,600 pages of 4,096 bytes give
  // 100 MB. A missing file or fewer than two parsed numbers gives 0.
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  long pages = 0, resident = 0;
  int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
  std::fclose(statm);
  return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
                         (1024 * 1024)
                   : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // This benchmark defaults to 7 runs; exit status 2 means the parser rejected a flag and has
  // already printed the usage.
  auto args = bench::parseCommunityArgs(argc, argv, "analytics_bench", 7);
  if (!args) return 2;
  auto [users, ideas, runs, postgres] = *args;
  int status = 0;
  try {
    bench::BenchStore store(postgres, "analytics");
    const char* backend = store.backend();
    auto start = Clock::now();
    bench::seedCommunity(*store, users, ideas);
    std::printf("%s: seeded %d users, %d ideas, 1000 event documents in %.1f s\n", backend, users,
                ideas, millis(Clock::now() - start) / 1000);
    // Each summary gets a fresh wall-clock time in milliseconds since the epoch, so time-based
    // counts follow the real clock between runs.
    auto nowClock = [] {
      return admin::SummaryClock{std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count(),
                                 0};
    };
    std::vector<double> times;
    // Runs + 1 passes with the first discarded leave `runs` timings; after sorting, the median is
    // the element at runs / 2, index 3 for 7 runs.
    for (int n = 0; n < runs + 1; ++n) {
      auto clock = nowClock();
      auto begin = Clock::now();
      auto summary = admin::readAndSummarise(*store, clock);
      auto took = millis(Clock::now() - begin);
      if (n > 0) times.push_back(took);  // the first run warms the caches
    }
    std::sort(times.begin(), times.end());
    std::printf("counted in the store: median %.0f ms, max %.0f ms over %d runs\n",
                times[times.size() / 2], times.back(), runs);

    // As the server answers: counts kept in memory, read in full by the
    // first summary, then kept current while ideas are written and users
    // active between summaries.
    admin::KeptSummaryCounts kept;
    // The resident-memory difference spans only the first summary with kept counts, so it includes
    // whatever that call loads and keeps in `kept`, plus any other allocation made during it.
    auto rss_before = residentMb();
    auto begin = Clock::now();
    admin::readAndSummarise(*store, nowClock(), &kept);
    auto first = millis(Clock::now() - begin);
    auto rss_after = residentMb();
    std::vector<double> kept_times;
    // Each run writes 20 new ideas and touches 20 users, 40 writes in one commit, then summarises
    // with the kept counts, so each timing covers catching up on exactly those writes.
    for (int n = 0; n < runs; ++n) {
      store::WriteBatch writes;
      for (int i = 0; i < 20; ++i) {
        // Ids grow across runs and never repeat: run 2, i = 3 writes ideas/new43 and updates
        // users/users43, one of the ids the seed gave its users.
        writes.set(store::DocumentPath::parse("ideas/new" + std::to_string(n * 20 + i)),
                   Value::Map{{"title", "New idea"},
                              {"progressStage", "Idea"},
                              {"icUserId", "users" + std::to_string(i)},
                              {"createdAt", store::Timestamp::now()}});
        writes.update(store::DocumentPath::parse("users/users" + std::to_string(n * 20 + i)),
                      {{store::FieldPath::parse("lastActiveAt"), store::Timestamp::now()}});
      }
      store->commit(writes);
      auto at = Clock::now();
      admin::readAndSummarise(*store, nowClock(), &kept);
      kept_times.push_back(millis(Clock::now() - at));
    }
    std::sort(kept_times.begin(), kept_times.end());
    std::printf(
        "kept counts: first summary %.0f ms (resident memory +%.0f MB), then median %.0f ms, "
        "max %.0f ms over %d runs with 40 writes before each\n",
        first, rss_after - rss_before, kept_times[kept_times.size() / 2], kept_times.back(), runs);
    // Reports the same kept-count figures as the line above, under the operation's name.
    std::printf("getComprehensiveAnalytics: median %.0f ms, max %.0f ms over %d runs\n",
                kept_times[kept_times.size() / 2], kept_times.back(), runs);

    // Where the time goes: the users' counts (everyone's and the guests'),
    // the ideas' counts.
    admin::SummaryClock clock{std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count(),
                              0};
    // One field set built from one clock serves all three counts, so the user and guest counts
    // differ only in the isAnonymous filter, which the seed sets on one user in fifty.
    auto user_fields = admin::userCountedFields(clock);
    auto users_path = store::CollectionPath::parse("users");
    auto t0 = Clock::now();
    store->countValues(store::Query{users_path}, user_fields);
    auto t1 = Clock::now();
    store->countValues(store::Query{users_path}.where("isAnonymous", store::FilterOp::kEqual, true),
                       user_fields);
    auto t2 = Clock::now();
    store->countValues(store::Query{store::CollectionPath::parse("ideas")},
                       admin::ideaCountedFields(clock));
    auto t3 = Clock::now();
    std::printf("  count users %.0f ms, count guests %.0f ms, count idea values %.0f ms\n",
                millis(t1 - t0), millis(t2 - t1), millis(t3 - t2));

    struct PageCase {
      const char* label;
      admin::IdeaRowsRequest request;
    };
    // Three pages of 200 rows: the request's default order, then ascending by title, then that
    // same title order skipping the first 50,000 rows; with fewer ideas the deep page holds fewer
    // rows, which the printed count shows.
    admin::IdeaRowsRequest newest;
    newest.limit = 200;
    admin::IdeaRowsRequest by_title = newest;
    by_title.sort_by = "title";
    by_title.descending = false;
    admin::IdeaRowsRequest deep = by_title;
    deep.offset = 50'000;
    for (const auto& [label, request] :
         {PageCase{"newest first", newest}, PageCase{"by title", by_title},
          PageCase{"by title from row 50,000", deep}}) {
      std::vector<double> page_times;
      std::size_t rows = 0;
      for (int n = 0; n < runs; ++n) {
        auto begin = Clock::now();
        auto page = admin::readIdeaRowsPage(*store, request, 0);
        page_times.push_back(millis(Clock::now() - begin));
        // The row count comes from the "rows" list of the last page read, so it shows how many
        // rows the request actually returned.
        rows = page.find("rows")->list().size();
      }
      std::sort(page_times.begin(), page_times.end());
      std::printf("getAnalyticsIdeaRows %s: median %.0f ms, max %.0f ms (%zu rows)\n", label,
                  page_times[page_times.size() / 2], page_times.back(), rows);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "analytics_bench: %s\n", error.what());
    // Any exception from seeding, reading or counting ends the benchmark with status 1 after its
    // message; the store is destroyed as the try block is left.
    status = 1;
  }
  return status;
}
