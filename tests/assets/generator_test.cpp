// The generator program as the build runs it: its outputs and its errors.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace quillmere::assets {
namespace {

namespace fs = std::filesystem;
using test::quoted;
using test::readBytes;
using test::runGenerator;
using test::TempDir;
using test::writeBytes;

const fs::path kFixture = QUILLMERE_ASSET_FIXTURE_DIR;
// The four files the generator writes for --symbol t, each named after the symbol.
const char* const kOutputs[] = {"t.h", "t.cpp", "t.bin", "t.sizes.txt"};

// roots must already be shell-quoted, so several roots can be passed as one string.
test::RunResult generate(const fs::path& out_dir, const std::string& roots) {
  return runGenerator("--symbol t --out-dir " + quoted(out_dir) + " " + roots);
}

// The first output is moved aside, so the second run recreates the missing folder before the two
// are compared byte for byte.
TEST(AssetGenerator, ProducesIdenticalBytesOnEveryRun) {
  TempDir tmp;
  const auto out = tmp.path() / "out";
  ASSERT_EQ(generate(out, quoted(kFixture)).exit_code, 0);
  fs::rename(out, tmp.path() / "first");
  const auto second = generate(out, quoted(kFixture));
  ASSERT_EQ(second.exit_code, 0) << second.output;
  for (const auto* name : kOutputs) {
    EXPECT_EQ(readBytes(out / name), readBytes(tmp.path() / "first" / name)) << name;
  }
}

// The fixture's eight files share seven bodies, since the twins are identical. Lines of
// t.sizes.txt begin with the key and its raw size, separated by tabs.
TEST(AssetGenerator, ReportsSizesAndASummary) {
  TempDir tmp;
  const auto result = generate(tmp.path(), quoted(kFixture));
  ASSERT_EQ(result.exit_code, 0) << result.output;
  EXPECT_NE(result.output.find("8 files, 7 distinct bodies, 394 bytes raw"), std::string::npos)
      << result.output;
  const auto sizes = readBytes(tmp.path() / "t.sizes.txt");
  EXPECT_TRUE(sizes.starts_with("/index.html\t101\t")) << sizes;
  EXPECT_NE(sizes.find("\n/page.html\t42\t"), std::string::npos) << sizes;
}

// Outputs are backdated a day. A rerun on unchanged input must leave every timestamp alone.
// Changing one file's content rewrites the source, blob and size listing but not the header, which
// stays the same for an unchanged key set.
TEST(AssetGenerator, RewritesOnlyOutputsWhoseContentChanged) {
  TempDir tmp;
  const auto root = tmp.path() / "root";
  const auto out = tmp.path() / "out";
  writeBytes(root / "a.txt", "first\n");
  writeBytes(root / "b.txt", "other\n");
  ASSERT_EQ(generate(out, quoted(root)).exit_code, 0);

  const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(24);
  const auto age_outputs = [&] {
    for (const auto* name : kOutputs) fs::last_write_time(out / name, old_time);
  };
  age_outputs();
  ASSERT_EQ(generate(out, quoted(root)).exit_code, 0);
  for (const auto* name : kOutputs) EXPECT_EQ(fs::last_write_time(out / name), old_time) << name;

  writeBytes(root / "a.txt", "second\n");
  ASSERT_EQ(generate(out, quoted(root)).exit_code, 0);
  EXPECT_EQ(fs::last_write_time(out / "t.h"), old_time);
  for (const auto* name : {"t.cpp", "t.bin", "t.sizes.txt"}) {
    EXPECT_NE(fs::last_write_time(out / name), old_time) << name;
  }
}

// Keys are relative to each root and merged into one sorted list. .DS_Store is dropped while a dot
// folder like .well-known is kept, and one/a.txt and two/sub/a.txt do not collide.
TEST(AssetGenerator, MergesRootsAndSkipsOsLitter) {
  TempDir tmp;
  writeBytes(tmp.path() / "one" / "a.txt", "a");
  writeBytes(tmp.path() / "one" / ".DS_Store", "litter");
  writeBytes(tmp.path() / "two" / "sub" / "a.txt", "b");
  writeBytes(tmp.path() / "two" / ".well-known" / "x", "kept");
  const auto result =
      generate(tmp.path() / "out", quoted(tmp.path() / "one") + " " + quoted(tmp.path() / "two"));
  ASSERT_EQ(result.exit_code, 0) << result.output;
  std::vector<std::string> keys;
  std::istringstream sizes(readBytes(tmp.path() / "out" / "t.sizes.txt"));
  for (std::string line; std::getline(sizes, line);)
    keys.push_back(line.substr(0, line.find('\t')));
  EXPECT_EQ(keys, (std::vector<std::string>{"/.well-known/x", "/a.txt", "/sub/a.txt"}));
}

TEST(AssetGenerator, FailsWithAMessage) {
  TempDir tmp;
  writeBytes(tmp.path() / "one" / "same.txt", "1");
  writeBytes(tmp.path() / "two" / "same.txt", "2");
  const auto out = quoted(tmp.path() / "out");
  const auto one = quoted(tmp.path() / "one");
  const auto two = quoted(tmp.path() / "two");
  const struct {
    const char* name;
    std::string args;
    std::string message;
  } cases[] = {
      {"missing root", "--symbol t --out-dir " + out + " " + quoted(tmp.path() / "nope"),
       "is not a directory"},
      {"root is a file", "--symbol t --out-dir " + out + " " + quoted(tmp.path() / "one/same.txt"),
       "is not a directory"},
      {"colliding keys", "--symbol t --out-dir " + out + " " + one + " " + two,
       "key '/same.txt' of '" + (tmp.path() / "two/same.txt").string() + "' collides with"},
      {"bad symbol", "--symbol 9lives --out-dir " + out + " " + one, "is not a C++ identifier"},
      {"no roots", "--symbol t --out-dir " + out, "roots is required"},
  };
  for (const auto& c : cases) {
    const auto result = runGenerator(c.args);
    EXPECT_NE(result.exit_code, 0) << c.name;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << c.name << ": " << result.output;
  }
  // Every case failed before any source file was written.
  EXPECT_FALSE(fs::exists(tmp.path() / "out" / "t.cpp"));
}

}  // namespace
}  // namespace quillmere::assets
