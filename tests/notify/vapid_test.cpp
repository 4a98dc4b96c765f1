// Application-server identification: the signed token verifies with the
// server's public key and says what push services check (audience, expiry,
// subject); the audience is the endpoint's origin; the key file is private.
#include "notify/vapid.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "notify/vapid_key_file.h"
#include "platform/auth/secrets.h"
#include "platform/store/value_json.h"
#include "temp_dir.h"

namespace quillmere::notify {
namespace {

using auth::base64UrlDecode;

// Holds the decoded header, claims and signature of a token. signing_input is the still-encoded
// header and claims, joined by a dot, which is what gets signed.
struct Token {
  std::string header, claims, signature, signing_input;
};

// Cuts the token at its first two dots. The header and claims are decoded to JSON text, and the
// signature is decoded to raw bytes.
Token split(const std::string& token) {
  auto first = token.find('.');
  auto second = token.find('.', first + 1);
  return {base64UrlDecode(token.substr(0, first)),
          base64UrlDecode(token.substr(first + 1, second - first - 1)),
          base64UrlDecode(token.substr(second + 1)), token.substr(0, second)};
}

TEST(VapidToken, VerifiesWithThePublicKeyAndCarriesTheClaims) {
  auto key = PushKey::generate();
  // A fixed expiry of 1'900'000'000 lets the exp claim be compared exactly.
  auto token = vapidToken(key, "https://push.example.net", "mailto:ops@example.org", 1'900'000'000);
  auto parts = split(token);
  auto header = store::decodeJson(parts.header);
  EXPECT_EQ(header.find("alg")->string(), "ES256");
  EXPECT_EQ(header.find("typ")->string(), "JWT");
  auto claims = store::decodeJson(parts.claims);
  EXPECT_EQ(claims.find("aud")->string(), "https://push.example.net");
  EXPECT_EQ(claims.find("sub")->string(), "mailto:ops@example.org");
  EXPECT_EQ(claims.find("exp")->integer(), 1'900'000'000);

  // A key rebuilt from the public bytes alone must verify, so checking needs only what push
  // services are given.
  auto public_only = PushKey::fromPublicBytes(key.publicBytes());
  EXPECT_TRUE(verifyEs256(public_only, parts.signing_input, parts.signature));
  // Another key, or changed claims, do not verify.
  EXPECT_FALSE(verifyEs256(PushKey::generate(), parts.signing_input, parts.signature));
  auto forged = parts.signing_input;
  // The last character lies in the encoded claims. Toggling it between A and B is sure to change
  // the signed input.
  forged.back() = forged.back() == 'A' ? 'B' : 'A';
  EXPECT_FALSE(verifyEs256(public_only, forged, parts.signature));
  EXPECT_FALSE(verifyEs256(public_only, parts.signing_input, parts.signature.substr(1)));
}

TEST(VapidToken, AuthorizationNamesTheSigningKey) {
  auto key = PushKey::generate();
  // The header form is "vapid t=<token>, k=<public key>": 8 is the length of "vapid t=" and 4 the
  // length of ", k=".
  auto header = vapidAuthorization(key, "https://push.example.net", "mailto:a@b.c", 1);
  ASSERT_TRUE(header.starts_with("vapid t="));
  auto k = header.find(", k=");
  ASSERT_NE(k, std::string::npos);
  EXPECT_EQ(base64UrlDecode(header.substr(k + 4)), key.publicBytes());
  auto parts = split(header.substr(8, k - 8));
  EXPECT_TRUE(verifyEs256(key, parts.signing_input, parts.signature));
}

TEST(VapidToken, AudienceIsTheEndpointsOrigin) {
  struct Case {
    const char* url;
    std::optional<std::string> origin;
  };
  // Origins keep an explicit port and a bracketed IPv6 host. A scheme other than http or https, an
  // empty host, user credentials or a missing scheme give no origin.
  const Case cases[] = {
      {"https://push.example.net/wpush/v2/abc?x=1", "https://push.example.net"},
      {"https://push.example.net:8443/s", "https://push.example.net:8443"},
      {"http://127.0.0.1:9000/s/1", "http://127.0.0.1:9000"},
      {"https://[::1]:9000/s", "https://[::1]:9000"},
      {"https://push.example.net", "https://push.example.net"},
      {"ftp://push.example.net/s", std::nullopt},
      {"https:///s", std::nullopt},
      {"https://user:pw@push.example.net/s", std::nullopt},
      {"push.example.net/s", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(urlOrigin(c.url), c.origin) << c.url;
}

TEST(VapidKeyFile, MadeOnceOwnerOnlyAndKeptAcrossStarts) {
  testing::TempDir dir;
  auto file = dir.path() / "keys" / kVapidKeyFileName;
  // The first call creates the key file with owner-only permissions. A second call loads the same
  // key instead of making a new one.
  auto first = loadOrCreateVapidKey(file);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(loadOrCreateVapidKey(file).publicBytes(), first.publicBytes());

  // A key others could read is made private again on start.
  ::chmod(file.c_str(), 0644);
  // Loading a key that others can read resets its permissions to 0600.
  loadOrCreateVapidKey(file);
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // A file that holds no key makes loading throw, rather than being replaced by a new key.
  std::ofstream(dir.path() / "damaged.pem") << "not a key";
  EXPECT_THROW(loadOrCreateVapidKey(dir.path() / "damaged.pem"), std::runtime_error);
}

}  // namespace
}  // namespace quillmere::notify
