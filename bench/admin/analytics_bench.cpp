// How long getComprehensiveAnalytics takes over a large community: reading
// every user and idea and the newest 1,000 event documents, and summarising.
//
//   analytics_bench [--users N] [--ideas N] [--runs R] [--postgres CONNINFO]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "admin/analytics_summary.h"
#include "bench_store.h"
#include "platform/store/postgres_store.h"
#include "platform/store/sqlite_store.h"

namespace {

using namespace quillmere;
using store::Value;
using Clock = std::chrono::steady_clock;

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

const std::vector<std::string> kStages{"Idea Collection, Analysis & Blueprint",
                                       "Initial Team Building",
                                       "Execution Prep & Research Phase",
                                       "MVP Development",
                                       "Launching & Marketing",
                                       "Monetization"};
const std::vector<std::string> kDomains{"Tech", "Legal", "Creative & Design", "Marketing & Growth",
                                        "Healthcare & Medical"};
const std::vector<std::string> kEvents{"idea_created", "team_workshop_accessed",
                                       "research_lab_accessed", "vision_studio_accessed",
                                       "monetization_hub_accessed"};

// Writes `count` documents made by `make(i)` into `collection`, 500 a commit.
template <typename Make>
void fill(store::Store& store, std::string_view collection, int count, Make make) {
  auto path = store::CollectionPath::parse(collection);
  for (int start = 0; start < count; start += static_cast<int>(store::kMaxBatchWrites)) {
    store::WriteBatch batch;
    int end = std::min(count, start + static_cast<int>(store::kMaxBatchWrites));
    for (int i = start; i < end; ++i)
      batch.set(path.document(std::string(collection) + std::to_string(i)), make(i));
    store.commit(batch);
  }
}

void seed(store::Store& store, int users, int ideas) {
  auto now_us = store::Timestamp::now().micros();
  auto daysAgo = [&](int days) {
    return store::Timestamp::fromMicros(now_us - days * 86'400'000'000LL);
  };
  fill(store, "users", users, [&](int i) {
    return Value::Map{{"displayName", "Person " + std::to_string(i)},
                      {"email", "person" + std::to_string(i) + "@example.org"},
                      {"role", i % 2 ? "ic" : "executor"},
                      {"bio", std::string(200, 'b')},
                      {"xp", i % 500},
                      {"isAnonymous", i % 50 == 0},
                      {"createdAt", daysAgo(i % 400)},
                      {"lastActiveAt", daysAgo(i % 90)}};
  });
  fill(store, "ideas", ideas, [&](int i) {
    Value::List executors;
    for (int e = 0; e < i % 4; ++e)
      executors.emplace_back("users" + std::to_string((i * 7 + e) % users));
    Value::List domains{kDomains[i % kDomains.size()]};
    if (i % 3 == 0) domains.emplace_back(kDomains[(i + 1) % kDomains.size()]);
    return Value::Map{{"title", "Idea number " + std::to_string(i)},
                      {"overview", std::string(600, 'o')},
                      {"icUserId", "users" + std::to_string(i % users)},
                      {"executorIds", std::move(executors)},
                      {"detectedDomains", std::move(domains)},
                      {"progressStage", kStages[i % kStages.size()]},
                      {"progressPercentage", (i * 13) % 100},
                      {"status", i % 10 == 0 ? "archived" : "active"},
                      {"isConfidential", i % 4 == 0},
                      {"contributorInvolvement", i % 3 == 0},
                      {"joinability", i % 5 == 0 ? "invite-only" : "open"},
                      {"collaboratingIdeaIds", i % 20 == 0 ? Value::List{"ideas0"} : Value::List{}},
                      {"skillsRequired", Value::List{"Tech", "Design"}},
                      {"createdAt", daysAgo(i % 365)}};
  });
  // 1,000 batch documents of ten events: the newest-1,000 cap in full use.
  fill(store, "analytics_events", 1000, [&](int i) {
    Value::List events;
    for (int e = 0; e < 10; ++e) {
      events.emplace_back(Value::Map{{"eventType", kEvents[(i + e) % kEvents.size()]},
                                     {"userId", "users" + std::to_string(i)},
                                     {"ideaId", "ideas" + std::to_string(i * 10 + e)},
                                     {"metadata", Value::Map{}},
                                     {"timestamp", daysAgo(i % 30)}});
    }
    return Value::Map{
        {"events", std::move(events)}, {"batchSize", 10}, {"createdAt", daysAgo(i % 30)}};
  });
}

}  // namespace

int main(int argc, char** argv) {
  int users = 100'000, ideas = 100'000, runs = 7;
  std::string postgres;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--users")
      users = std::stoi(argv[i + 1]);
    else if (flag == "--ideas")
      ideas = std::stoi(argv[i + 1]);
    else if (flag == "--runs")
      runs = std::stoi(argv[i + 1]);
    else if (flag == "--postgres")
      postgres = argv[i + 1];
    else {
      std::fprintf(
          stderr,
          "usage: analytics_bench [--users N] [--ideas N] [--runs R] [--postgres CONNINFO]\n");
      return 2;
    }
  }
  int status = 0;
  try {
    bench::BenchStore store(postgres, "analytics");
    const char* backend = store.backend();
    auto start = Clock::now();
    seed(*store, users, ideas);
    std::printf("%s: seeded %d users, %d ideas, 1000 event documents in %.1f s\n", backend, users,
                ideas, millis(Clock::now() - start) / 1000);
    std::vector<double> times;
    std::size_t rows = 0;
    for (int n = 0; n < runs + 1; ++n) {
      admin::SummaryClock clock{std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count(),
                                0};
      auto begin = Clock::now();
      auto summary = admin::readAndSummarise(*store, clock);
      auto took = millis(Clock::now() - begin);
      rows = summary.find("ideaRows")->list().size();
      if (n > 0) times.push_back(took);  // the first run warms the caches
    }
    std::sort(times.begin(), times.end());
    // Where the time goes: the reads, then the figures.
    auto t0 = Clock::now();
    auto all_users = store->query(store::Query{store::CollectionPath::parse("users")});
    auto t1 = Clock::now();
    auto all_ideas = store->query(store::Query{store::CollectionPath::parse("ideas")});
    auto t2 = Clock::now();
    admin::summarise(all_users, all_ideas, {}, {0, 0});
    auto t3 = Clock::now();
    std::printf("  read users %.0f ms, read ideas %.0f ms, summarise %.0f ms\n", millis(t1 - t0),
                millis(t2 - t1), millis(t3 - t2));
    std::printf("getComprehensiveAnalytics: median %.0f ms, max %.0f ms over %d runs (%zu rows)\n",
                times[times.size() / 2], times.back(), runs, rows);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "analytics_bench: %s\n", error.what());
    status = 1;
  }
  return status;
}
