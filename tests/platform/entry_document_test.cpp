#include "platform/entry_document.h"

#include <gtest/gtest.h>

namespace quillmere::platform {
namespace {

TEST(EntryDocument, PolicyAllowsOnlyOwnOriginAndTheBackend) {
  auto policy = contentSecurityPolicy({.backend_origin = "http://127.0.0.1:43117"});
  EXPECT_NE(policy.find("default-src 'self'"), std::string::npos);
  EXPECT_NE(policy.find("connect-src 'self' http://127.0.0.1:43117 ws://127.0.0.1:43117;"),
            std::string::npos)
      << policy;
  EXPECT_NE(policy.find("object-src 'none'"), std::string::npos);
  EXPECT_NE(policy.find("font-src 'self' data:;"), std::string::npos);
  EXPECT_EQ(policy.find("upgrade-insecure-requests"), std::string::npos);
}

TEST(EntryDocument, PolicyTakesConfiguredHosts) {
  auto policy = contentSecurityPolicy({.backend_origin = "https://q.example.org",
                                       .connect_hosts = {"https://ai.example.org"},
                                       .media_hosts = {"https://files.example.org"},
                                       .upgrade_insecure_requests = true});
  EXPECT_NE(policy.find("connect-src 'self' https://q.example.org wss://q.example.org "
                        "https://ai.example.org;"),
            std::string::npos)
      << policy;
  EXPECT_NE(policy.find("media-src 'self' blob: https://files.example.org;"), std::string::npos);
  EXPECT_TRUE(policy.ends_with("; upgrade-insecure-requests"));
}

TEST(EntryDocument, SameOriginBackendLeavesTheMetaEmpty) {
  auto page = renderEntryDocument(
      R"(<meta content="__QUILLMERE_CSP__"><meta name="quillmere-backend" content="__QUILLMERE_BACKEND__">)",
      {});
  EXPECT_EQ(page.find("__QUILLMERE"), std::string::npos);
  EXPECT_NE(page.find(R"(name="quillmere-backend" content="")"), std::string::npos);
  EXPECT_NE(page.find(R"(content="default-src 'self';)"), std::string::npos);
}

TEST(EntryDocument, BackendOriginIsAttributeEscaped) {
  auto page = renderEntryDocument(R"(<meta content="__QUILLMERE_BACKEND__">)",
                                  {.backend_origin = "http://a\"><script>"});
  EXPECT_EQ(page, R"(<meta content="http://a&quot;&gt;&lt;script&gt;">)");
}

TEST(EntryDocument, PagePreviewReplacesTheGenericTitleAndSummary) {
  const std::string generic =
      R"(<head><meta name="description" content="Generic summary" />)"
      R"(<meta property="og:title" content="Generic" /><meta property="og:description" content="Generic summary" />)"
      R"(<meta name="twitter:title" content="Generic" /><meta name="twitter:description" content="Generic summary" />)"
      R"(<title>Generic</title></head>)";
  auto page =
      withPagePreview(generic, {.title = R"(A "B" <C> & D)", .description = "x\"><script>y"});
  EXPECT_EQ(page.find("Generic"), std::string::npos) << page;
  EXPECT_EQ(page, R"(<head><meta name="description" content="x&quot;&gt;&lt;script&gt;y" />)"
                  R"(<meta property="og:title" content="A &quot;B&quot; &lt;C&gt; &amp; D" />)"
                  R"(<meta property="og:description" content="x&quot;&gt;&lt;script&gt;y" />)"
                  R"(<meta name="twitter:title" content="A &quot;B&quot; &lt;C&gt; &amp; D" />)"
                  R"(<meta name="twitter:description" content="x&quot;&gt;&lt;script&gt;y" />)"
                  R"(<title>A &quot;B&quot; &lt;C&gt; &amp; D</title></head>)");
}

}  // namespace
}  // namespace quillmere::platform
