// A store filled the way the interface sees it at scale, for the benchmarks:
// ideas with their owners, teams, skills, stages, deadlines and street
// addresses; tasks, comments, resources, notifications and user profiles in
// proportion. Written straight through Store::commit in full batches, so
// 100,000 ideas take seconds, not an afternoon of HTTP calls.
//
// Thread-safety: seedWorld uses only the store it is given.
#pragma once

#include <functional>
#include <string>

#include "platform/store/store.h"

namespace quillmere::bench {

struct WorldSize {
  int ideas = 100'000;
  // Per idea: two tasks, one comment, one notification; one resource per ten
  // ideas; one user per twenty ideas (so an owner has about twenty ideas).
  int users() const { return ideas / 20; }
};

// The street of a domain's ideas ("Tech Plaza"); the server's own when the
// caller links it, else a stand-in.
using StreetOf = std::function<std::string(const std::string& domain)>;

// Fills `store`; returns the number of documents written. Users are
// "user<n>", ideas "idea<n>"; idea0 has thirty comments and resources, as a
// busy idea's page would.
std::size_t seedWorld(store::Store& store, const WorldSize& size, const StreetOf& street_of = {});

// The domains ideas draw their skills from (the first required skill picks
// the street).
const std::vector<std::string>& worldDomains();

}  // namespace quillmere::bench
