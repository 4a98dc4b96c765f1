// Sample values shared by the ordering, sort key and JSON tests: groups in
// ascending order (the values inside one group compare equal), across every
// type and its edge cases, and a seeded generator of random values.
#pragma once

#include <random>
#include <vector>

#include "platform/store/value.h"

namespace quillmere::store::testing {

const std::vector<std::vector<Value>>& orderedGroups();

// Random values of every type, biased towards edge cases and shared
// prefixes so that ties and near-ties are frequent. With `json_safe`, only
// values JSON can hold (finite numbers, valid UTF-8).
Value randomValue(std::mt19937_64& random, bool json_safe, int depth = 0);

// Every ordered sample both stores can hold (finite numbers, no U+0000 in
// text or keys, which PostgreSQL's text cannot contain), then random ones
// from `seed` until there are `count`.
std::vector<Value> storableSamples(std::uint64_t seed, std::size_t count);

}  // namespace quillmere::store::testing
