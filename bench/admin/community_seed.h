// A large community for the administration benchmarks: users (one in fifty
// a guest), ideas with report-sized overviews, teams, stages and domains,
// and 1,000 usage-event batch documents of ten events each.
#pragma once

#include <optional>
#include <string>

#include "platform/store/store.h"

namespace quillmere::bench {

void seedCommunity(store::Store& store, int users, int ideas);

// The administration benchmarks' command line:
// [--users N] [--ideas N] [--runs R] [--postgres CONNINFO].
struct CommunityArgs {
  int users = 100'000;
  int ideas = 100'000;
  int runs = 5;
  std::string postgres;  // empty: a SQLite file
};

// Nullopt (after printing the usage of `program`) when an argument is unknown.
std::optional<CommunityArgs> parseCommunityArgs(int argc, char** argv, const char* program,
                                                int default_runs);

}  // namespace quillmere::bench
