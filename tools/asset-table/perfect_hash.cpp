#include "perfect_hash.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "asset_hash.h"

namespace quillmere::assetgen {
namespace {

using assets::bucketOf;
using assets::slotFor;

// A bucket of several keys tries seeds until all of its keys land on free
// slots; past this many tries the attempt restarts with more, smaller buckets.
constexpr std::int32_t kMaxSeedTries = 1 << 20;
constexpr std::size_t kKeysPerBucket = 4;

std::optional<PerfectHash> tryBuild(const std::vector<std::string>& keys,
                                    std::size_t bucket_count) {
  const auto n = keys.size();
  std::vector<std::vector<std::size_t>> buckets(bucket_count);
  for (std::size_t i = 0; i < n; ++i) buckets[bucketOf(keys[i], bucket_count)].push_back(i);

  // Largest buckets first, while the table is still empty enough for them.
  std::vector<std::size_t> order(bucket_count);
  for (std::size_t b = 0; b < bucket_count; ++b) order[b] = b;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return buckets[a].size() > buckets[b].size();
  });

  PerfectHash result{std::vector<std::int32_t>(bucket_count, 0), std::vector<std::size_t>(n)};
  std::vector<bool> taken(n, false);
  std::size_t next_free = 0;
  std::vector<std::size_t> candidate;
  for (const auto b : order) {
    const auto& members = buckets[b];
    if (members.empty()) break;
    if (members.size() == 1) {
      // A lone key gets the next free slot directly: no hashing needed.
      while (taken[next_free]) ++next_free;
      taken[next_free] = true;
      result.slots[members[0]] = next_free;
      result.displacements[b] = -static_cast<std::int32_t>(next_free) - 1;
      continue;
    }
    bool placed = false;
    for (std::int32_t seed = 0; seed < kMaxSeedTries && !placed; ++seed) {
      candidate.clear();
      placed = true;
      for (const auto k : members) {
        const auto slot = slotFor(keys[k], seed, n);
        if (taken[slot] || std::find(candidate.begin(), candidate.end(), slot) != candidate.end()) {
          placed = false;
          break;
        }
        candidate.push_back(slot);
      }
      if (placed) {
        for (std::size_t m = 0; m < members.size(); ++m) {
          taken[candidate[m]] = true;
          result.slots[members[m]] = candidate[m];
        }
        result.displacements[b] = seed;
      }
    }
    if (!placed) return std::nullopt;
  }
  return result;
}

}  // namespace

PerfectHash buildPerfectHash(const std::vector<std::string>& keys) {
  if (keys.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::runtime_error("too many assets for one table");
  }
  auto bucket_count = std::max<std::size_t>(1, (keys.size() + kKeysPerBucket - 1) / kKeysPerBucket);
  for (;;) {
    if (auto built = tryBuild(keys, bucket_count)) return *std::move(built);
    // Duplicate keys would never separate; collectSourceFiles rules them out.
    if (bucket_count >= keys.size()) throw std::runtime_error("cannot build the perfect hash");
    bucket_count = std::min(keys.size(), bucket_count * 2);
  }
}

}  // namespace quillmere::assetgen
