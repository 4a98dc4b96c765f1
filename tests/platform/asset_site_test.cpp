#include "platform/asset_site.h"

#include <gtest/gtest.h>

#include "platform_test_assets.h"

namespace quillmere::platform {
namespace {

TEST(DecodeTargetPath, Cases) {
  struct Case {
    std::string_view target;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"/", "/"},
      {"/robots.txt?x=1#top", "/robots.txt"},
      {"/a%20b%2Fc", "/a b/c"},
      {"/%2e%2e/%2e%2e/etc/passwd", "/../../etc/passwd"},
      {"/bad%zz", std::nullopt},
      {"/cut%4", std::nullopt},
      {"/cut%", std::nullopt},
      {"/nul%00byte", std::nullopt},
      {"", std::nullopt},
      {"relative/path", std::nullopt},
      {"http://example.org/x", std::nullopt},
  };
  for (const auto& [target, path] : cases) EXPECT_EQ(decodeTargetPath(target), path) << target;
}

class AssetSiteTest : public ::testing::Test {
 protected:
  assets::AssetTable table{platform_test_assets()};
  AssetSite site{table, {.backend_origin = "http://127.0.0.1:5000"}};
};

TEST_F(AssetSiteTest, ServesFilesAndFallsBackToTheEntryDocument) {
  struct Case {
    std::string_view target;
    std::string_view path;
  };
  const Case cases[] = {
      {"/robots.txt", "/robots.txt"},
      {"/assets/js/app-1234.js?v=2", "/assets/js/app-1234.js"},
      {"/docs", "/docs/index.html"},
      {"/docs/", "/docs/index.html"},
      {"/", "/index.html"},
      {"/idea/123", "/index.html"},
      {"/../../etc/passwd", "/index.html"},
      {"/%2e%2e%2f%2e%2e%2fetc%2fpasswd", "/index.html"},
      {"//etc/passwd", "/index.html"},
      {"/assets/js/missing.js", "/index.html"},
  };
  for (const auto& [target, path] : cases) {
    auto reply = site.get(target, false);
    EXPECT_EQ(reply.status, AssetReply::Status::kOk) << target;
    EXPECT_EQ(reply.path, path) << target;
  }
}

TEST_F(AssetSiteTest, EntryDocumentIsServedFilledIn) {
  auto reply = site.get("/", true);
  EXPECT_FALSE(reply.brotli);  // rendered per server, never the stored stream
  EXPECT_EQ(reply.content_type.substr(0, 9), "text/html");
  EXPECT_EQ(reply.body.find("__QUILLMERE"), std::string::npos);
  EXPECT_NE(reply.body.find(R"(content="http://127.0.0.1:5000")"), std::string::npos);
  EXPECT_NE(reply.body.find("ws://127.0.0.1:5000"), std::string::npos);
}

TEST_F(AssetSiteTest, WorkerScriptChangesWithTheInterface) {
  auto worker = site.get("/sw.js", true);
  EXPECT_FALSE(worker.brotli);
  EXPECT_TRUE(worker.body.starts_with("self.addEventListener"));
  EXPECT_NE(worker.body.find("// interface " + site.get("/", false).etag), std::string::npos);
  AssetSite other_backend{table, {.backend_origin = "http://127.0.0.1:6000"}};
  EXPECT_NE(other_backend.get("/sw.js", false).body, worker.body);
}

TEST_F(AssetSiteTest, BodiesAreDecompressedUnlessBrotliIsAccepted) {
  auto plain = site.get("/assets/js/app-1234.js", false);
  EXPECT_EQ(plain.body, "console.log(\"app\");\n");
  EXPECT_TRUE(plain.immutable);
  auto compressed = site.get("/assets/js/app-1234.js", true);
  EXPECT_TRUE(compressed.brotli);
  EXPECT_NE(compressed.body, plain.body);
  EXPECT_EQ(compressed.etag, plain.etag);
  EXPECT_FALSE(site.get("/robots.txt", false).immutable);
}

TEST_F(AssetSiteTest, OddTargetsGetCleanRefusals) {
  EXPECT_EQ(site.get("/bad%zz", false).status, AssetReply::Status::kBadRequest);
  EXPECT_EQ(site.get("/nul%00", false).status, AssetReply::Status::kBadRequest);
  EXPECT_EQ(site.get("", false).status, AssetReply::Status::kBadRequest);
  EXPECT_EQ(site.get("/" + std::string(AssetSite::kMaxTargetSize, 'a'), false).status,
            AssetReply::Status::kUriTooLong);
}

}  // namespace
}  // namespace quillmere::platform
