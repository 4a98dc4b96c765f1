// The entry document served for /idea/{id}/public-square names the idea for
// link previews only when a signed-out visitor may read it; every other idea
// gets the generic document, so a shared link leaks nothing.
#include <gtest/gtest.h>

#include "http_client.h"
#include "idea_world.h"

namespace quillmere::testing {
namespace {

using store::Value;
namespace http = boost::beast::http;

class IdeaPagePreview : public IdeaWorld {
 protected:
  std::string page(std::string_view path) {
    platform::testing::Client client(port_);
    auto response = client.request(http::verb::get, path);
    EXPECT_EQ(response.result(), http::status::ok) << path;
    return response.body();
  }
  void seedIdea(std::string_view id, Value::Map changes) {
    auto record = ideaRecord();
    for (auto& [field, value] : changes) record[field] = std::move(value);
    seed("ideas/" + std::string(id), std::move(record));
  }
};

TEST_F(IdeaPagePreview, PublicIdeaNamesItsTitleAndSummaryEscaped) {
  seedIdea("loud", {{"title", R"(Tom & Jerry's <script>alert("x")</script>)"},
                    {"overview", "Overview text"},
                    {"aiReport", Value::Map{{"summary", "A \"quoted\"\n summary <b>"}}}});
  auto html = page("/idea/loud/public-square");
  const std::string title =
      "Tom &amp; Jerry's &lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; \u2013 Public Square | "
      "Quillmere";
  EXPECT_NE(html.find("<title>" + title + "</title>"), std::string::npos) << html;
  EXPECT_NE(html.find(R"(<meta property="og:title" content=")" + title + "\""), std::string::npos);
  EXPECT_NE(html.find(R"(<meta name="twitter:title" content=")" + title + "\""), std::string::npos);
  const std::string summary = "A &quot;quoted&quot; summary &lt;b&gt;";
  for (const char* tag : {R"(<meta name="description")", R"(<meta property="og:description")",
                          R"(<meta name="twitter:description")"}) {
    EXPECT_NE(html.find(std::string(tag) + " content=\"" + summary + "\""), std::string::npos)
        << tag;
  }
  EXPECT_EQ(html.find("<script>alert"), std::string::npos);
  // The rest of the entry document is as usual.
  EXPECT_NE(html.find(R"(<div id="root"></div>)"), std::string::npos);
  EXPECT_EQ(html.find("__QUILLMERE"), std::string::npos);
}

TEST_F(IdeaPagePreview, SummaryFallsBackToTheOverviewAndIsCut) {
  seedIdea("plain", {{"overview", std::string(400, 'o')}});
  auto html = page("/idea/plain/public-square/");
  EXPECT_NE(html.find("<title>Moonshot \u2013 Public Square | Quillmere</title>"),
            std::string::npos);
  EXPECT_NE(html.find(std::string(299, 'o') + "\u2026\""), std::string::npos);
  EXPECT_EQ(html.find(std::string(300, 'o')), std::string::npos);
}

TEST_F(IdeaPagePreview, OnlyIdeasASignedOutVisitorMayReadArePreviewed) {
  const auto generic = page("/");
  seedIdea("private", {{"title", "Secret Vault"},
                       {"overview", "Hidden plan"},
                       {"visibility", "private"},
                       {"isConfidential", true}});
  seedIdea("draft", {{"title", "Draft Thing"}, {"overview", "Hidden plan"}, {"status", "draft"}});
  // A record whose visibility was left public while it is confidential.
  seedIdea("mixed",
           {{"title", "Mixed Signals"}, {"overview", "Hidden plan"}, {"isConfidential", true}});
  for (const char* path : {"/idea/private/public-square", "/idea/draft/public-square",
                           "/idea/mixed/public-square", "/idea/nothing/public-square",
                           "/idea/idea1", "/idea/idea1/workshop", "/idea/idea1/x/public-square"}) {
    auto html = page(path);
    EXPECT_EQ(html, generic) << path;
    EXPECT_EQ(html.find("Hidden plan"), std::string::npos) << path;
  }
  // The same public idea is previewed: the generic answers above are the rule, not a broken lookup.
  EXPECT_NE(page("/idea/idea1/public-square").find("Moonshot"), std::string::npos);
}

}  // namespace
}  // namespace quillmere::testing
