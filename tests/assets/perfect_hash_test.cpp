// The generator's perfect hash, checked through the runtime's lookup on key
// sets far larger than the fixture.
#include "perfect_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "asset_table.h"

namespace quillmere::assets {
namespace {

// Paths shaped like a web build's: shared prefixes, hashed names, near twins.
std::vector<std::string> syntheticKeys(std::size_t count, unsigned seed) {
  // A fixed seed gives the same keys every run. The set removes duplicates and sorts, and the
  // binary_search below depends on that order.
  std::mt19937 rng(seed);
  const char* const folders[] = {"/assets/", "/assets/chunks/", "/sounds/", "/", "/icons/32/"};
  const char* const extensions[] = {".js", ".css", ".mp3", ".png", ".html", ""};
  std::set<std::string> keys;
  while (keys.size() < count) {
    const auto id = rng();
    auto key = std::string(folders[id % 5]) + "f" + std::to_string(id % 100000);
    keys.insert(key + extensions[(id / 7) % 6]);
    // A near twin that shares the stem and differs only by "-x" and maybe its extension.
    if (keys.size() < count) keys.insert(key + "-x" + extensions[(id / 11) % 6]);
  }
  return {keys.begin(), keys.end()};
}

TEST(PerfectHash, PlacesEveryKeyOnItsOwnFindableSlot) {
  // The sizes include zero and one key; each size seeds its own key set.
  for (const std::size_t count : {0U, 1U, 2U, 5U, 100U, 4000U}) {
    const auto keys = syntheticKeys(count, static_cast<unsigned>(count));
    // slots[i] is the slot for keys[i]; each key must get a distinct slot below count.
    const auto hash = assetgen::buildPerfectHash(keys);
    ASSERT_EQ(hash.slots.size(), count);

    // Records in slot order, as the generator emits them; every slot used once.
    std::vector<AssetRecord> records(count);
    std::vector<bool> used(count, false);
    for (std::size_t i = 0; i < count; ++i) {
      const auto slot = hash.slots[i];
      ASSERT_LT(slot, count);
      ASSERT_FALSE(used[slot]) << "slot " << slot << " taken twice";
      used[slot] = true;
      // Only the path is filled in, which is all find needs for its key compare.
      records[slot] = {keys[i].data(), static_cast<std::uint32_t>(keys[i].size()), "", "", 0, 0, 0};
    }
    const AssetTableData data{records.data(),
                              records.size(),
                              hash.displacements.data(),
                              hash.displacements.size(),
                              nullptr,
                              0};
    const AssetTable table(data);
    for (const auto& key : keys) {
      const auto found = table.find(key);
      ASSERT_TRUE(found) << count << " keys, missing " << key;
      EXPECT_EQ(found->path, key);
    }
    // Keys from another seed that are not in the set must miss, even though each one lands on some
    // occupied slot.
    for (const auto& key : syntheticKeys(200, 12345)) {
      if (!std::binary_search(keys.begin(), keys.end(), key)) {
        EXPECT_FALSE(table.find(key)) << key;
      }
    }
  }
}

// The same keys must give the same displacements and slots, which the generator's byte-identical
// output depends on.
TEST(PerfectHash, IsDeterministic) {
  const auto keys = syntheticKeys(1000, 7);
  const auto a = assetgen::buildPerfectHash(keys);
  const auto b = assetgen::buildPerfectHash(keys);
  EXPECT_EQ(a.displacements, b.displacements);
  EXPECT_EQ(a.slots, b.slots);
}

}  // namespace
}  // namespace quillmere::assets
