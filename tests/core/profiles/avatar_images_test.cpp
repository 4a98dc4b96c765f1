// The two avatar image services: SVG answers, validation of the badge's
// parameters, escaping of hostile text, and the ten illustrated characters.
#include <gtest/gtest.h>

#include <set>

#include "backend_fixture.h"
#include "core/avatars/initials_badge.h"
#include "core/profiles/generated_avatar.h"
#include "http_client.h"

namespace quillmere::testing {
namespace {

namespace http = boost::beast::http;

class AvatarImagesTest : public BackendFixture {
 protected:
  // Runs before every test, so each test talks to a freshly started backend, and get() has a
  // server to reach at port_.
  void SetUp() override { startBackend(); }

  // Sends one request with the given verb (GET unless a test passes another) and returns the whole
  // response. Every request carries an Origin header of another site, so the avatar endpoints are
  // exercised as a page on a different origin would load them.
  http::response<http::string_body> get(std::string_view target,
                                        http::verb verb = http::verb::get) {
    platform::testing::Client client(port_);
    return client.request(verb, target, {{http::field::origin, "https://elsewhere.example"}});
  }
};

// With an empty base, generatedAvatarUrl yields a relative "/api/?..." address, so this request
// goes to the badge service of the backend under test.
TEST_F(AvatarImagesTest, GeneratedAvatarAddressesLoadAsSvgBadges) {
  auto address = core::generatedAvatarUrl("a@b.c", "");
  auto response = get(address);
  ASSERT_EQ(response.result(), http::status::ok) << response.body();
  EXPECT_EQ(response[http::field::content_type], "image/svg+xml");
  // Only the presence of "public" is checked, so other cache directives may sit beside it.
  EXPECT_NE(response[http::field::cache_control].find("public"), std::string::npos);
  const auto& svg = response.body();
  // The size=120 in the generated address must come back as the drawing's width.
  EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\""));
  EXPECT_NE(svg.find("fill=\"#e9c46a\""), std::string::npos);
  // The color=fff parameter becomes the text fill, and bold=true (checked next) becomes the font
  // weight.
  EXPECT_NE(svg.find("fill=\"#fff\""), std::string::npos);
  EXPECT_NE(svg.find("font-weight=\"bold\""), std::string::npos);
  // The emoji appears as the text itself and not in its percent-encoded form, so the name
  // parameter is decoded before it is drawn.
  EXPECT_NE(svg.find(">\U0001F3EB</text>"), std::string::npos);
}

// The refused targets expect 400 and 405, and the hostile names expect 200 with inert text. A
// hostile name is not rejected outright: it is escaped.
TEST_F(AvatarImagesTest, RefusesBadParametersAndEscapesText) {
  struct Case {
    const char* target;
    http::status status;
  };
  // Each target breaks exactly one parameter of an otherwise valid name-only request: a colour
  // with non-hex digits, a colour that smuggles encoded markup, a five-digit colour, sizes 15 and
  // 513, a size with a unit, and a format other than svg.
  const Case refused[] = {
      {"/api/?name=A&background=ff00zz", http::status::bad_request},
      {"/api/?name=A&background=%22%2F%3E%3Cscript%3E", http::status::bad_request},
      {"/api/?name=A&color=12345", http::status::bad_request},
      {"/api/?name=A&size=15", http::status::bad_request},
      {"/api/?name=A&size=513", http::status::bad_request},
      {"/api/?name=A&size=64px", http::status::bad_request},
      {"/api/?name=A&format=png", http::status::bad_request},
  };
  for (const auto& [target, status] : refused) EXPECT_EQ(get(target).result(), status) << target;
  // The same target is fine with GET, so the 405 comes from the verb alone.
  EXPECT_EQ(get("/api/?name=A", http::verb::post).result(), http::status::method_not_allowed);

  // Each of these names decodes to markup (a script tag, an svg with an onload handler, and an
  // entity with a quote). The answer must still be 200, with no trace of the markup.
  for (const char* target :
       {"/api/?name=%3Cscript%3Ealert(1)%3C%2Fscript%3E",
        "/api/?name=%22%3E%3Csvg%20onload%3Dalert(1)%3E", "/api/?name=%26amp%3B%20%27x"}) {
    auto response = get(target);
    ASSERT_EQ(response.result(), http::status::ok) << target;
    const auto& svg = response.body();
    EXPECT_EQ(svg.find("<script"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("onload"), std::string::npos) << svg;
    // The search starts at offset 1 to skip the document's own opening tag at 0, so any hit is a
    // second, injected svg element.
    EXPECT_EQ(svg.find("<svg", 1), std::string::npos) << svg;
  }
  // A one-word name shows only its first character. "<b>" therefore draws just "<", and it must be
  // escaped as &lt;. In the same way, "&x" below draws "&" as &amp;.
  EXPECT_NE(get("/api/?name=%3Cb%3E").body().find(">&lt;</text>"), std::string::npos);
  EXPECT_NE(get("/api/?name=%26x").body().find(">&amp;</text>"), std::string::npos);
}

// badgeCharacters decides what the badge shows for a name, either initials or a leading emoji kept
// whole.
TEST(InitialsBadge, DrawsAnEmojiOrTheInitials) {
  struct Case {
    const char* name;
    const char* shown;
  };
  // Worked cases. "John Doe" gives the first letters of the first two words, upper-cased as "JD".
  // Surrounding blanks are ignored. A third word is dropped. An empty name gives "?". A leading
  // emoji is kept with its variation selector, its zero-width-joined partner, or its second
  // regional indicator.
  const Case cases[] = {
      {"John Doe", "JD"},
      {"  alice  ", "A"},
      {"ada lovelace byron", "AL"},
      {"", "?"},
      {"\U0001F3D7\uFE0F", "\U0001F3D7\uFE0F"},  // with its presentation selector
      {"\U0001F469\u200D\U0001F4BB dev", "\U0001F469\u200D\U0001F4BB"},  // a joined sequence
      {"\U0001F1EB\U0001F1F7", "\U0001F1EB\U0001F1F7"},                  // a flag pair
      {"\u2699\uFE0F gear", "\u2699\uFE0F"},
  };
  for (const auto& [name, shown] : cases) EXPECT_EQ(core::badgeCharacters(name), shown) << name;
}

// Each of the ten named seeds must give its own drawing, and that drawing must be the same on
// every request.
TEST_F(AvatarImagesTest, TenCharactersEachTheirOwnAndStable) {
  // Identical bodies would collapse in the set, so a final size of 10 shows that no two of the ten
  // seeds share a drawing.
  std::set<std::string> drawings;
  for (const char* seed : {"Scientist", "Doctor", "Construction-Worker", "Engineer", "Farmer",
                           "Homemaker", "Police", "Military", "Artist", "Musician"}) {
    auto target = "/8.x/avataaars/svg?seed=" + std::string(seed);
    auto first = get(target);
    ASSERT_EQ(first.result(), http::status::ok) << seed;
    EXPECT_EQ(first[http::field::content_type], "image/svg+xml");
    // A second request for the same seed must return byte-for-byte the same body, so the drawing
    // is a pure function of the seed.
    EXPECT_EQ(get(target).body(), first.body()) << seed;
    drawings.insert(first.body());
  }
  EXPECT_EQ(drawings.size(), 10u);

  // Seeds outside the ten named ones are served too. They are stable per seed and differ from one
  // seed to another.
  auto any = get("/8.x/avataaars/svg?seed=someone%40example.org");
  EXPECT_EQ(any.body(), get("/8.x/avataaars/svg?seed=someone%40example.org").body());
  EXPECT_NE(any.body(), get("/8.x/avataaars/svg?seed=someone-else").body());
  // The seed decodes to a closing svg tag followed by a script. It is answered with 200, yet the
  // body contains no "script" at all, so the seed text never reaches the output unescaped.
  auto hostile = get("/8.x/avataaars/svg?seed=%3C%2Fsvg%3E%3Cscript%3Ealert(1)%3C%2Fscript%3E");
  EXPECT_EQ(hostile.result(), http::status::ok);
  EXPECT_EQ(hostile.body().find("script"), std::string::npos);
}

}  // namespace
}  // namespace quillmere::testing
