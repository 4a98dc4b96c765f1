// Every query shape the interface issues (web/src: where/orderBy/limit/
// startAfter; the dashboard's live lists; people search; an idea's page),
// plus the street-number query of publishIdea, over a store seeded with
// bench_world.h's world, on SQLite or PostgreSQL. For each shape: a first
// run, answered without its index, which it queues; the wait for that index's
// build (0 when an earlier shape built it); two unmeasured runs, then --runs
// timed runs. Prints the first run, the build, the median and 90th percentile
// and the number of documents returned.
//
//   ninja -C build query_shapes_bench
//   build/bench/store/query_shapes_bench [--ideas 100000] [--runs 101]
//   tests/support/postgres.sh start /tmp/qm-pg
//   build/bench/store/query_shapes_bench --postgres "$(cat /tmp/qm-pg/conninfo)"
//   tests/support/postgres.sh stop /tmp/qm-pg
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_store.h"
#include "bench_world.h"
#include "platform/store/postgres_connection.h"
#include "platform/store/postgres_store.h"
#include "platform/store/sqlite_store.h"

namespace {

using namespace quillmere;
using Clock = std::chrono::steady_clock;

struct Shape {
  const char* name;
  std::string json;
};

std::vector<Shape> shapes() {
  const std::string me = R"("user42")";
  const std::string page =
      R"({"collection":"ideas","where":[["visibility","==","public"],["status","==","active"])";
  std::string in_ideas = "[";
  for (int n = 0; n < 30; ++n)
    in_ideas += (n ? "," : "") + std::string("\"idea") + std::to_string(42 + n * 5000) + "\"";
  in_ideas += "]";
  std::string in_users = "[";
  for (int n = 0; n < 10; ++n)
    in_users += (n ? "," : "") + std::string("\"user") + std::to_string(n * 97) + "\"";
  in_users += "]";
  return {
      {"profile: my ideas", R"({"collection":"ideas","where":[["icUserId","==",)" + me + "]]}"},
      {"profile: ideas I joined",
       R"({"collection":"ideas","where":[["executorIds","array-contains",)" + me + "]]}"},
      {"my active ideas", R"({"collection":"ideas","where":[["icUserId","==",)" + me +
                              R"(],["status","==","active"]]})"},
      {"dashboard: created (live)", R"({"collection":"ideas","where":[["icUserId","==",)" + me +
                                        R"(]],"orderBy":[["createdAt","desc"]],"limit":25})"},
      {"dashboard: joined (live)",
       R"({"collection":"ideas","where":[["executorIds","array-contains",)" + me +
           R"(]],"orderBy":[["createdAt","desc"]],"limit":25})"},
      {"dashboard: public (live)",
       R"({"collection":"ideas","where":[["visibility","==","public"]],"orderBy":[["createdAt","desc"]],"limit":25})"},
      {"public ideas: first page", page + R"(],"orderBy":[["createdAt","desc"]],"limit":12})"},
      {"public ideas: next page",
       page +
           R"(],"orderBy":[["createdAt","desc"]],"limit":12,"startAfter":["idea900",{"$ts":[1700500000,0]}]})"},
      {"public ideas: stage+domain+joinability",
       page +
           R"(,["progressStage","==","MVP Development"],["skillsRequired","array-contains","Tech"],["joinability","==","open"]],"orderBy":[["createdAt","desc"]],"limit":12})"},
      {"public ideas: all filters",
       page +
           R"(,["progressStage","==","MVP Development"],["commitmentRequired","==","Flexible"],["skillsRequired","array-contains","Legal"],["joinability","==","knock"]],"orderBy":[["createdAt","desc"]],"limit":12})"},
      {"public ideas: by deadline", page + R"(],"orderBy":[["deadline","desc"]],"limit":12})"},
      {"recent public ideas (50)", page + R"(],"orderBy":[["createdAt","desc"]],"limit":50})"},
      {"idea page: tasks", R"({"collection":"tasks","where":[["ideaId","==","idea42"]]})"},
      {"idea page: comments",
       R"({"collection":"ideas/idea0/comments","orderBy":[["timestamp","desc"]]})"},
      {"idea page: resources",
       R"({"collection":"ideas/idea0/resources","orderBy":[["createdAt","desc"]]})"},
      {"dashboard: tasks of 30 ideas",
       R"({"collection":"tasks","where":[["ideaId","in",)" + in_ideas + "]]}"},
      {"member tasks of an idea",
       R"({"collection":"tasks","where":[["ideaId","==","idea42"],["assigneeIds","array-contains","user295"]]})"},
      {"notifications", R"({"collection":"notifications","where":[["userId","==",)" + me + "]]}"},
      {"user by username",
       R"({"collection":"users","where":[["username","==","member42"]],"limit":1})"},
      {"users by id (in)",
       R"({"collection":"users","where":[["__name__","in",)" + in_users + "]]}"},
      {"people: first page",
       R"({"collection":"users","where":[["role","in",["ic","executor"]]],"orderBy":[["__name__"]],"limit":20})"},
      {"people: domain+commitment, next page",
       R"({"collection":"users","where":[["role","in",["ic","executor"]],["domains","array-contains","Tech"],["commitment","==","Flexible"]],"orderBy":[["__name__"]],"limit":20,"startAfter":["user2000"]})"},
      // A text prefix, as publishIdea counts a street without a record:
      // few matches, half the addresses after them.
      {"street address prefix (range)",
       R"({"collection":"ideas","where":[["streetAddress",">=","Legal Street #123"],["streetAddress","<","Legal Street #123\uf8ff"]]})"},
      {"street address from (range, limit)",
       R"({"collection":"ideas","where":[["streetAddress",">=","Legal Street #4"]],"orderBy":[["streetAddress"]],"limit":10})"},
  };
}

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  bench::WorldSize size;
  int runs = 101;
  std::string postgres;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--ideas")
      size.ideas = std::stoi(argv[i + 1]);
    else if (flag == "--runs")
      runs = std::stoi(argv[i + 1]);
    else if (flag == "--postgres")
      postgres = argv[i + 1];
    else {
      std::fprintf(stderr,
                   "usage: query_shapes_bench [--ideas N] [--runs R] [--postgres CONNINFO]\n");
      return 2;
    }
  }
  int status = 0;
  try {
    bench::BenchStore store(postgres, "shapes");
    const char* backend = store.backend();
    auto start = Clock::now();
    std::size_t documents = bench::seedWorld(*store, size);
    std::printf("%s: seeded %zu documents (%d ideas) in %.1f s\n", backend, documents, size.ideas,
                millis(Clock::now() - start) / 1000);
    if (!postgres.empty()) {
      // As after any bulk load: without it the plans depend on whether
      // autovacuum has analyzed array_entries yet (the store analyzes
      // documents when it creates an index), and a join over a list value
      // it takes for a handful of rows can walk thousands.
      store::postgres::Connection::open(postgres).exec("ANALYZE");
    }
    std::printf("%-42s %9s %9s %9s %9s %6s\n", "query shape", "first ms", "build ms", "median ms",
                "p90 ms", "docs");
    for (const Shape& shape : shapes()) {
      store::Query query = store::parseQueryJson(shape.json);
      auto first_start = Clock::now();
      std::size_t found = store->query(query).size();
      double first = millis(Clock::now() - first_start);
      auto build_start = Clock::now();
      store.waitForIndexBuilds();
      double build = millis(Clock::now() - build_start);
      for (int n = 0; n < 2; ++n) found = store->query(query).size();
      std::vector<double> times;
      for (int n = 0; n < runs; ++n) {
        auto begin = Clock::now();
        store->query(query);
        times.push_back(millis(Clock::now() - begin));
      }
      std::sort(times.begin(), times.end());
      double median = times[times.size() / 2];
      std::printf("%-42s %9.1f %9.1f %9.3f %9.3f %6zu\n", shape.name, first, build, median,
                  times[times.size() * 9 / 10], found);
      // Over the 2 ms target: show where the time goes.
      if (median > 2) {
        if (auto* sqlite = dynamic_cast<store::SqliteStore*>(&*store)) {
          std::printf("  plan:\n%s", sqlite->explainQuery(query).c_str());
        } else if (auto* postgres = dynamic_cast<store::PostgresStore*>(&*store)) {
          std::printf("  plan:\n%s", postgres->explainQuery(query).c_str());
        }
      }
      std::fflush(stdout);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "query_shapes_bench: %s\n", error.what());
    status = 1;
  }
  return status;
}
