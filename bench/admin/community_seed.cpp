/*
 * Fills a store with a synthetic community for the administration benchmarks and parses their
 * shared command line. seedCommunity writes users, then ideas, then 1,000 analytics event
 * documents, each collection through fill, which commits in batches. Every field is a fixed
 * function of the document's index, with timestamps counted back from one instant taken at the
 * start, so equal counts give the same data. Ideas and events name users and ideas by the ids fill
 * gives them.
 */
#include "community_seed.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace quillmere::bench {
namespace {

using store::Value;

// Stages, domains and event types are picked by the index modulo the list size, so for example
// idea 7 gets stage 7 % 6 = 1, "Initial Team Building".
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
  // With 500 writes a commit, 1,200 documents go in three commits: 0–499, 500–999 and 1,000–1,199;
  // a count of 0 or less commits nothing.
  for (int start = 0; start < count; start += static_cast<int>(store::kMaxBatchWrites)) {
    store::WriteBatch batch;
    int end = std::min(count, start + static_cast<int>(store::kMaxBatchWrites));
    for (int i = start; i < end; ++i)
      batch.set(path.document(std::string(collection) + std::to_string(i)), make(i));
    store.commit(batch);
  }
}

}  // namespace

void seedCommunity(store::Store& store, int users, int ideas) {
  // Every timestamp derives from this one instant; the LL constant keeps days × 86,400,000,000 µs
  // in 64-bit arithmetic, where even 400 days would overflow a 32-bit int.
  auto now_us = store::Timestamp::now().micros();
  auto daysAgo = [&](int days) {
    return store::Timestamp::fromMicros(now_us - days * 86'400'000'000LL);
  };
  // Odd indexes are "ic" and even ones "executor"; one in fifty is anonymous, and indexes
  // divisible by 3 have not completed executor onboarding.
  fill(store, "users", users, [&](int i) {
    return Value::Map{{"displayName", "Person " + std::to_string(i)},
                      {"email", "person" + std::to_string(i) + "@example.org"},
                      {"role", i % 2 ? "ic" : "executor"},
                      {"bio", std::string(200, 'b')},
                      {"xp", i % 500},
                      {"isAnonymous", i % 50 == 0},
                      {"createdAt", daysAgo(i % 400)},
                      {"lastActiveAt", daysAgo(i % 90)},
                      {"hasCompletedExecutorOnboarding", i % 3 != 0}};
  });
  fill(store, "ideas", ideas, [&](int i) {
    // An idea has i % 4 executors, 0 to 3, with consecutive ids from (i × 7) % users; idea 7 with
    // 100 users gets users49, users50 and users51.
    Value::List executors;
    for (int e = 0; e < i % 4; ++e)
      executors.emplace_back("users" + std::to_string((i * 7 + e) % users));
    Value::List domains{kDomains[i % kDomains.size()]};
    // Every third idea has two domains: idea 3 gets "Marketing & Growth" and "Healthcare &
    // Medical".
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
                      {"createdAt", daysAgo(i % 365)},
                      {"lastActivityAt", daysAgo(i % 45)}};
  });
  // 1,000 batch documents of ten events: the newest-1,000 cap in full use.
  fill(store, "analytics_events", 1000, [&](int i) {
    // Event document i holds ten events by users{i} about ideas{i × 10} to ideas{i × 10 + 9},
    // types rotating from (i + e) % 5, all dated i % 30 days back.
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


std::optional<CommunityArgs> parseCommunityArgs(int argc, char** argv, const char* program,
                                                int default_runs) {
  CommunityArgs args;
  // The caller's default replaces the struct's run count before any --runs flag is read.
  args.runs = default_runs;
  // Arguments are read as flag-value pairs; a trailing flag without a value is ignored, and
  // std::stoi throws on a value that is not a number.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--users") {
      args.users = std::stoi(argv[i + 1]);
    } else if (flag == "--ideas") {
      args.ideas = std::stoi(argv[i + 1]);
    } else if (flag == "--runs") {
      args.runs = std::stoi(argv[i + 1]);
    } else if (flag == "--postgres") {
      args.postgres = argv[i + 1];
    } else {
      std::fprintf(stderr, "usage: %s [--users N] [--ideas N] [--runs R] [--postgres CONNINFO]\n",
                   program);
      return std::nullopt;
    }
  }
  return args;
}

}  // namespace quillmere::bench
