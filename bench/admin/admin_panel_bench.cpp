// How long the admin panel's idea health and user metrics take over a large
// community: the bodies of calculateIdeaHealthMetrics and
// calculateUserMetrics({withStats: true}) (reading the fields they use of
// every idea and user, and computing the rows), and the JSON encoding of each
// answer; then what the tabs ask for as they open: the first page and the
// figures.
//
//   admin_panel_bench [--users N] [--ideas N] [--runs R] [--postgres CONNINFO]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "admin/admin_panel_reads.h"
#include "admin/idea_health.h"
#include "admin/stored_fields.h"
#include "admin/user_metrics.h"
#include "bench_store.h"
#include "community_seed.h"
#include "platform/store/value_json.h"

namespace {

using namespace quillmere;
using store::Value;
using Clock = std::chrono::steady_clock;

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

struct Timing {
  std::vector<double> total, encode;
  double median(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
};

}  // namespace

int main(int argc, char** argv) {
  auto args = bench::parseCommunityArgs(argc, argv, "admin_panel_bench", 5);
  if (!args) return 2;
  auto [users, ideas, runs, postgres] = *args;
  try {
    bench::BenchStore store(postgres, "admin_panel");
    auto start = Clock::now();
    bench::seedCommunity(*store, users, ideas);
    std::printf("%s: seeded %d users, %d ideas in %.1f s\n", store.backend(), users, ideas,
                millis(Clock::now() - start) / 1000);

    Timing health, people;
    double read_users = 0, read_ideas = 0, health_rows = 0;
    std::size_t health_bytes = 0, people_bytes = 0;
    for (int n = 0; n < runs + 1; ++n) {
      auto t0 = Clock::now();
      auto table = admin::readIdeaHealth(*store, nowMs());
      auto t1 = Clock::now();
      health_bytes = store::encodeJson(table).size();
      auto t2 = Clock::now();

      auto u0 = Clock::now();
      auto now = nowMs();
      auto rows = admin::readUserMetrics(*store, now);
      rows["stats"] = admin::userManagementStats(rows, now);
      auto u1 = Clock::now();
      people_bytes = store::encodeJson(Value(std::move(rows))).size();
      auto u2 = Clock::now();

      // Where the health table's time goes: the reads of its fields, then the rows.
      const auto& fields = admin::ideaHealthFields();
      auto r0 = Clock::now();
      auto some_ideas = admin::readFields(*store, "ideas", fields.ideas);
      auto r1 = Clock::now();
      auto some_users = admin::readFields(*store, "users", fields.users);
      auto r2 = Clock::now();
      admin::ideaHealthRows(some_ideas, some_users, {}, nowMs());
      auto r3 = Clock::now();
      if (n == 0) continue;  // the first run warms the caches
      health.total.push_back(millis(t1 - t0));
      health.encode.push_back(millis(t2 - t1));
      people.total.push_back(millis(u1 - u0));
      people.encode.push_back(millis(u2 - u1));
      read_ideas = millis(r1 - r0);
      read_users = millis(r2 - r1);
      health_rows = millis(r3 - r2);
    }
    std::printf("  last run, health: read ideas %.0f ms, read users %.0f ms, rows %.0f ms\n",
                read_ideas, read_users, health_rows);
    std::printf("calculateIdeaHealthMetrics: median %.0f ms (+ %.0f ms encoding %zu bytes)\n",
                health.median(health.total), health.median(health.encode), health_bytes);
    std::printf("calculateUserMetrics+stats: median %.0f ms (+ %.0f ms encoding %zu bytes)\n",
                people.median(people.total), people.median(people.encode), people_bytes);

    // What the tabs ask for now: the first page of 200 rows and the figures,
    // read, built and encoded.
    Timing health_page, people_page;
    std::size_t health_page_bytes = 0, people_page_bytes = 0;
    for (int n = 0; n < runs + 1; ++n) {
      admin::IdeaHealthPageRequest first_health;
      first_health.limit = 200;
      auto t0 = Clock::now();
      health_page_bytes =
          store::encodeJson(admin::readIdeaHealthPage(*store, nowMs(), first_health)).size();
      auto t1 = Clock::now();
      admin::UserMetricsPageRequest first_people;
      first_people.limit = 200;
      first_people.with_stats = true;
      people_page_bytes =
          store::encodeJson(Value(admin::readUserMetricsPage(*store, nowMs(), first_people)))
              .size();
      auto t2 = Clock::now();
      if (n == 0) continue;
      health_page.total.push_back(millis(t1 - t0));
      people_page.total.push_back(millis(t2 - t1));
    }
    std::printf("idea health, first page + counts: median %.0f ms, max %.0f ms (%zu bytes)\n",
                health_page.median(health_page.total), health_page.total.back(),
                health_page_bytes);
    std::printf("user metrics, first page + figures: median %.0f ms, max %.0f ms (%zu bytes)\n",
                people_page.median(people_page.total), people_page.total.back(),
                people_page_bytes);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "admin_panel_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
