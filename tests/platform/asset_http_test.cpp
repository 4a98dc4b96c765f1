#include "platform/asset_http.h"

#include <gtest/gtest.h>

#include "platform_test_assets.h"

namespace quillmere::platform {
namespace {

namespace http = boost::beast::http;

class AssetHttpTest : public ::testing::Test {
 protected:
  HttpResponse get(std::string_view target,
                   std::initializer_list<std::pair<http::field, std::string>> headers = {},
                   http::verb method = http::verb::get) {
    HttpRequest request{method, target, 11};
    for (const auto& [field, value] : headers) request.set(field, value);
    return serveAsset(site, request);
  }
  assets::AssetTable table{platform_test_assets()};
  AssetSite site{table, {}};
};

TEST_F(AssetHttpTest, BrotliOnlyWhenTheClientAcceptsIt) {
  struct Case {
    const char* accept;
    bool brotli;
  };
  for (auto [accept, brotli] :
       {Case{"", false}, Case{"gzip, deflate", false}, Case{"gzip, deflate, br", true},
        Case{"br", true}, Case{"br;q=0.5, gzip", true}, Case{"br;q=0", false},
        Case{"gzip, br;q=0.0", false}, Case{"brotli", false}, Case{"xbr", false}}) {
    auto response = get("/robots.txt", {{http::field::accept_encoding, accept}});
    EXPECT_EQ(response[http::field::content_encoding] == "br", brotli) << accept;
    EXPECT_EQ(response[http::field::vary], "Accept-Encoding");
  }
}

TEST_F(AssetHttpTest, ValidatorsAndCaching) {
  auto first = get("/assets/js/app-1234.js");
  ASSERT_EQ(first.result(), http::status::ok);
  EXPECT_EQ(first[http::field::content_type], "text/javascript; charset=utf-8");
  EXPECT_EQ(first[http::field::cache_control], "public, max-age=31536000, immutable");
  EXPECT_EQ(first["X-Content-Type-Options"], "nosniff");
  auto again = get("/assets/js/app-1234.js",
                   {{http::field::if_none_match, std::string(first[http::field::etag])}});
  EXPECT_EQ(again.result(), http::status::not_modified);
  EXPECT_TRUE(again.body().empty());
  EXPECT_EQ(get("/")[http::field::cache_control], "no-cache");
}

TEST_F(AssetHttpTest, PagesCarryTheirPolicyAndMayNotBeFramed) {
  for (const char* page : {"/", "/index.html", "/some/route"}) {
    auto response = get(page);
    ASSERT_EQ(response.result(), http::status::ok) << page;
    std::string policy(response["Content-Security-Policy"]);
    EXPECT_TRUE(policy.starts_with(contentSecurityPolicy({}))) << page;
    EXPECT_TRUE(policy.ends_with("; frame-ancestors 'none'")) << page;
    EXPECT_EQ(response["X-Frame-Options"], "DENY") << page;
  }
  // The meta tag cannot carry frame-ancestors (browsers report it as an error there).
  EXPECT_EQ(get("/").body().find("frame-ancestors"), std::string::npos);
  auto script = get("/assets/js/app-1234.js");
  EXPECT_FALSE(script.count("X-Frame-Options"));
  EXPECT_FALSE(script.count("Content-Security-Policy"));
}

TEST_F(AssetHttpTest, RangesOfPlainBodies) {
  const std::string whole = "User-agent: *\nAllow: /\n";  // the fixture's robots.txt, 23 bytes
  struct Case {
    std::string range;
    http::status status;
    std::string body;
    std::string content_range;
  };
  const Case cases[] = {
      {"bytes=0-3", http::status::partial_content, "User", "bytes 0-3/23"},
      {"bytes=14-", http::status::partial_content, "Allow: /\n", "bytes 14-22/23"},
      {"bytes=-2", http::status::partial_content, "/\n", "bytes 21-22/23"},
      {"bytes=19-999", http::status::partial_content, ": /\n", "bytes 19-22/23"},
      {"bytes=-999", http::status::partial_content, whole, "bytes 0-22/23"},
      {"bytes=23-", http::status::range_not_satisfiable, "", "bytes */23"},
      {"bytes=5-2", http::status::ok, whole, ""},
      {"bytes=0-1,4-5", http::status::ok, whole, ""},
      {"items=0-3", http::status::ok, whole, ""},
      {"bytes=x-3", http::status::ok, whole, ""},
  };
  for (const auto& c : cases) {
    auto response = get("/robots.txt", {{http::field::range, c.range}});
    EXPECT_EQ(response.result(), c.status) << c.range;
    EXPECT_EQ(response.body(), c.body) << c.range;
    EXPECT_EQ(response[http::field::content_range], c.content_range) << c.range;
    EXPECT_EQ(response[http::field::accept_ranges], "bytes") << c.range;
  }
  // A range for another version of the file gets the whole current one.
  auto stale = get("/robots.txt", {{http::field::range, "bytes=0-3"}, {http::field::if_range, "\"old\""}});
  EXPECT_EQ(stale.result(), http::status::ok);
  EXPECT_EQ(stale.body(), whole);
  // A compressed body is never cut: its bytes are not the file's bytes.
  auto brotli = get("/robots.txt", {{http::field::range, "bytes=0-3"}, {http::field::accept_encoding, "br"}});
  if (brotli[http::field::content_encoding] == "br") {
    EXPECT_EQ(brotli.result(), http::status::ok);
    EXPECT_EQ(brotli[http::field::content_range], "");
  }
}

TEST_F(AssetHttpTest, RefusalsAreCleanStatusCodes) {
  auto post = get("/", {}, http::verb::post);
  EXPECT_EQ(post.result(), http::status::method_not_allowed);
  EXPECT_EQ(post[http::field::allow], "GET, HEAD");
  EXPECT_EQ(get("/bad%zz").result(), http::status::bad_request);
  EXPECT_EQ(get("/" + std::string(5000, 'x')).result(), http::status::uri_too_long);
  EXPECT_EQ(get("/../../../../etc/passwd").result(), http::status::ok);  // the entry document
}

}  // namespace
}  // namespace quillmere::platform
