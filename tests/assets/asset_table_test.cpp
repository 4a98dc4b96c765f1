// Lookups, fallbacks and bodies of a table generated at build time from
// fixture/.
#include "asset_table.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "asset_hash.h"
#include "fixtureAssets.h"
#include "test_support.h"

namespace quillmere::assets {
namespace {

const std::filesystem::path kFixture = QUILLMERE_ASSET_FIXTURE_DIR;

// The keys the generator gives fixture/ files: a leading slash plus the path relative to the
// folder, with the extension kept, so "/logo" has none.
const std::set<std::string> kFixtureKeys = {
    "/index.html",      "/logo",       "/nested/index.html", "/notes.txt", "/page.html",
    "/page/index.html", "/twins/a.js", "/twins/b.js",
};

class FixtureTable : public ::testing::Test {
 protected:
  AssetTable table{fixtureAssets()};
};

TEST_F(FixtureTable, HoldsExactlyTheFixtureFiles) {
  std::set<std::string> keys;
  for (std::size_t slot = 0; slot < table.size(); ++slot) keys.emplace(table.at(slot).path);
  EXPECT_EQ(keys, kFixtureKeys);
  // at() is bounds-checked: slot size() throws rather than reading past the records.
  EXPECT_THROW(table.at(table.size()), std::out_of_range);
}

TEST_F(FixtureTable, FindsEveryKeyInItsOwnSlot) {
  for (const auto& key : kFixtureKeys) {
    const auto asset = table.find(key);
    ASSERT_TRUE(asset) << key;
    EXPECT_EQ(asset->path, key);
  }
}

TEST_F(FixtureTable, RejectsNearMisses) {
  const std::string near_misses[] = {
      "",
      "/",
      "index.html",
      "/index.htm",
      "/index.html/",
      "/INDEX.html",
      "/page",
      "/nested",
      "/nested/",
      "/twins/c.js",
      "/logo.png",
      "//logo",
      std::string("/logo\0", 6),
      "/notes.txt ",
  };
  for (const auto& key : near_misses) EXPECT_FALSE(table.find(key)) << key;
}

// Every lookup lands on an occupied slot, so absent keys routinely share a
// bucket and a slot with a present key; the key compare must reject them.
TEST_F(FixtureTable, RejectsAbsentKeysLandingOnPresentKeysSlots) {
  const auto& data = fixtureAssets();
  std::set<std::size_t> probed;
  // Tries up to 5000 absent keys, stopping once every slot has been landed on; the final check
  // fails if 5000 are not enough to cover them all.
  for (int i = 0; i < 5000 && probed.size() < table.size(); ++i) {
    const auto key = "/absent-" + std::to_string(i);
    // The same slot function the table uses, given the key, displacements, bucket count and record
    // count.
    const auto slot = lookupSlot(key, data.displacements, data.bucket_count, data.record_count);
    ASSERT_LT(slot, table.size());
    probed.insert(slot);
    EXPECT_FALSE(table.find(key)) << key << " landed on " << table.at(slot).path;
  }
  EXPECT_EQ(probed.size(), table.size());
}

// Resolve tries the exact key, then key + ".html", then key + "/index.html", and finally the root
// "/index.html". So "/nested", which has no .html twin, reaches its index, and any unknown or
// dot-dot path gets the root document.
TEST_F(FixtureTable, ResolvesWithFallbacksInOrder) {
  const struct {
    std::string request;
    std::string served;
  } cases[] = {
      {"/page.html", "/page.html"},
      // "/page.html" and "/page/index.html" both exist: the page comes first.
      {"/page", "/page.html"},
      {"/page/", "/page/index.html"},
      {"/nested", "/nested/index.html"},
      {"/nested/", "/nested/index.html"},
      {"/nested//", "/nested/index.html"},
      {"/nested/index.html", "/nested/index.html"},
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/missing", "/index.html"},
      {"/missing/", "/index.html"},
      {"/../etc/passwd", "/index.html"},
      {"/twins/a.js", "/twins/a.js"},
  };
  for (const auto& c : cases) {
    const auto asset = table.resolve(c.request);
    ASSERT_TRUE(asset) << c.request;
    EXPECT_EQ(asset->path, c.served) << c.request;
  }
}

TEST(AssetTableResolve, IsEmptyWithoutAnEntryDocument) {
  // No records: the root fallback also needs "/index.html" to exist, so resolve comes back empty
  // too.
  const AssetTableData empty{nullptr, 0, nullptr, 0, nullptr, 0};
  const AssetTable table(empty);
  EXPECT_FALSE(table.find("/index.html"));
  EXPECT_FALSE(table.resolve("/anything"));
}

TEST_F(FixtureTable, BodiesDecompressToTheFixtureBytes) {
  for (std::size_t slot = 0; slot < table.size(); ++slot) {
    const auto asset = table.at(slot);
    // The key minus its leading slash, resolved under the fixture folder; size is the decompressed
    // length.
    const auto expected = test::readBytes(kFixture / std::string(asset.path).substr(1));
    EXPECT_EQ(asset.size, expected.size()) << asset.path;
    EXPECT_EQ(decompress(asset), expected) << asset.path;
  }
}

TEST_F(FixtureTable, StoresIdenticalBodiesOnce) {
  const auto a = table.find("/twins/a.js");
  const auto b = table.find("/twins/b.js");
  ASSERT_TRUE(a && b);
  // Identical bodies share one compressed range and one etag, while a different body gets a
  // different etag.
  EXPECT_EQ(a->compressed.data(), b->compressed.data());
  EXPECT_EQ(a->etag, b->etag);
  EXPECT_NE(a->etag, table.find("/notes.txt")->etag);

  // Every other body has a range of its own.
  std::set<const char*> starts;
  for (std::size_t slot = 0; slot < table.size(); ++slot) {
    starts.insert(table.at(slot).compressed.data());
  }
  // Exactly one start is shared, the twins', so the distinct starts number one fewer than the
  // slots.
  EXPECT_EQ(starts.size(), table.size() - 1);
}

TEST_F(FixtureTable, CarriesTypesAndQuotedEtags) {
  const struct {
    const char* key;
    const char* type;
  } cases[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/twins/a.js", "text/javascript; charset=utf-8"},
      {"/notes.txt", "text/plain; charset=utf-8"},
      {"/logo", "image/png"},
  };
  for (const auto& c : cases) {
    const auto asset = table.find(c.key);
    ASSERT_TRUE(asset) << c.key;
    EXPECT_EQ(asset->content_type, c.type) << c.key;
    // Eighteen characters: sixteen between the two quotes.
    EXPECT_EQ(asset->etag.size(), 18U) << c.key;
    EXPECT_TRUE(asset->etag.starts_with('"') && asset->etag.ends_with('"')) << c.key;
  }
}

// decompress must reject a stream that is not valid or is cut in half. It must also reject a valid
// stream whose output length differs from the declared size by one in either direction.
TEST_F(FixtureTable, RejectsCorruptOrMislabelledStreams) {
  const auto page = *table.find("/page.html");
  auto garbage = page;
  garbage.compressed = "\xff\xff\xff\xff not brotli";
  auto truncated = page;
  truncated.compressed.remove_suffix(page.compressed.size() / 2);
  auto longer = page;
  longer.size += 1;
  auto shorter = page;
  shorter.size -= 1;
  for (const auto& bad : {garbage, truncated, longer, shorter}) {
    EXPECT_THROW(decompress(bad), std::runtime_error);
  }
}

}  // namespace
}  // namespace quillmere::assets
