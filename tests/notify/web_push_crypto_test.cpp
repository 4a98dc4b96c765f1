// The Web Push message encryption against the published example of the
// message-encryption standard, its round trip, and the inputs it must refuse.
#include "notify/web_push_crypto.h"

#include <gtest/gtest.h>

#include "platform/auth/secrets.h"

namespace quillmere::notify {
namespace {

using auth::base64UrlDecode;
using auth::base64UrlEncode;

// The worked example of the standard: both key pairs, the salt and the
// auth secret are fixed, so the encrypted message is known to the byte.
struct Example {
  std::string plaintext = "When I grow up, I want to be a watermelon";
  std::string as_private = base64UrlDecode("yfWPiYE-n46HLnH0KqZOF1fJJU3MYrct3AELtAQ-oRw");
  std::string as_public = base64UrlDecode(
      "BP4z9KsN6nGRTbVYI_c7VJSPQTBtkgcy27mlmlMoZIIgDll6e3vCYLocInmYWAmS6TlzAC8wEqKK6PBru3jl7A8");
  std::string ua_private = base64UrlDecode("q1dXpw3UpT5VOmu_cf_v6ih07Aems3njxI-JWgLcM94");
  std::string ua_public = base64UrlDecode(
      "BCVxsr7N_eNgVRqvHtD0zTZsEc6-VV-JvLexhqUzORcxaOzi6-AYWXvTBHm4bjyPjs7Vd8pZGH6SRpkNtoIAiw4");
  std::string salt = base64UrlDecode("DGv6ra1nlYgDCS1FRnbzlw");
  std::string auth_secret = base64UrlDecode("BTBZMqHH6r4Tts7J_aSIgg");
  std::string message =
      "DGv6ra1nlYgDCS1FRnbzlwAAEABBBP4z9KsN6nGRTbVYI_c7VJSPQTBtkgcy27mlmlMoZIIgDll6e3vCYLocInmYWAmS"
      "6TlzAC8wEqKK6PBru3jl7A_yl95bQpu6cVPTpK4Mqgkf1CXztLVBSt2Ks3oZwbuwXPXLWyouBWLVWGNWQexSgSxsj_Qu"
      "lcy4a-fN";
};

TEST(WebPushEncryption, MatchesThePublishedExample) {
  Example example;
  auto sender = PushKey::fromPrivateBytes(example.as_private);
  EXPECT_EQ(sender.publicBytes(), example.as_public);
  auto body = encryptPushMessage(example.plaintext, example.ua_public, example.auth_secret, sender,
                                 example.salt);
  EXPECT_EQ(base64UrlEncode(body), example.message);
}

TEST(WebPushEncryption, TheSubscriberDecryptsThePublishedExample) {
  Example example;
  auto subscriber = PushKey::fromPrivateBytes(example.ua_private);
  EXPECT_EQ(decryptPushMessage(base64UrlDecode(example.message), subscriber, example.auth_secret),
            example.plaintext);
}

TEST(WebPushEncryption, FreshKeysRoundTripAndDifferEveryTime) {
  auto subscriber = PushKey::generate();
  std::string auth_secret(16, '\x07');
  std::string text = R"({"notification":{"title":"💬 You Were Mentioned"}})";
  auto first = encryptPushMessage(text, subscriber.publicBytes(), auth_secret);
  auto second = encryptPushMessage(text, subscriber.publicBytes(), auth_secret);
  EXPECT_NE(first, second);  // a new salt and sender key per message
  EXPECT_EQ(decryptPushMessage(first, subscriber, auth_secret), text);
  EXPECT_EQ(decryptPushMessage(second, subscriber, auth_secret), text);
}

TEST(WebPushEncryption, TamperedMessagesAndWrongSecretsDoNotDecrypt) {
  Example example;
  auto subscriber = PushKey::fromPrivateBytes(example.ua_private);
  auto body = base64UrlDecode(example.message);
  struct Case {
    const char* name;
    std::string body;
    std::string auth_secret;
  };
  auto flipped = [&](std::size_t at) {
    auto copy = body;
    copy[at] = static_cast<char>(copy[at] ^ 1);
    return copy;
  };
  const Case cases[] = {
      {"salt changed", flipped(3), example.auth_secret},
      {"ciphertext changed", flipped(body.size() - 20), example.auth_secret},
      {"tag changed", flipped(body.size() - 1), example.auth_secret},
      {"cut short", body.substr(0, 40), example.auth_secret},
      {"another auth secret", body, std::string(16, '\0')},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(decryptPushMessage(c.body, subscriber, c.auth_secret), PushCryptoError) << c.name;
  }
}

TEST(WebPushEncryption, RefusesKeysAndInputsThatCannotBeUsed) {
  Example example;
  auto sender = PushKey::fromPrivateBytes(example.as_private);
  auto off_curve = example.ua_public;
  off_curve[64] = static_cast<char>(off_curve[64] ^ 1);
  auto compressed = example.ua_public;
  compressed[0] = '\x02';
  struct Case {
    const char* name;
    std::string plaintext;
    std::string ua_public;
    std::string auth_secret;
    std::string salt;
  };
  const Case cases[] = {
      {"point off the curve", "x", off_curve, example.auth_secret, example.salt},
      {"not an uncompressed point", "x", compressed, example.auth_secret, example.salt},
      {"short key", "x", example.ua_public.substr(0, 33), example.auth_secret, example.salt},
      {"short auth secret", "x", example.ua_public, "0123", example.salt},
      {"short salt", "x", example.ua_public, example.auth_secret, "salt"},
      {"over one record", std::string(kMaxPushPlaintext + 1, 'a'), example.ua_public,
       example.auth_secret, example.salt},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(encryptPushMessage(c.plaintext, c.ua_public, c.auth_secret, sender, c.salt),
                 PushCryptoError)
        << c.name;
  }
  EXPECT_NO_THROW(encryptPushMessage(std::string(kMaxPushPlaintext, 'a'), example.ua_public,
                                     example.auth_secret, sender, example.salt));
}

TEST(WebPushKeys, PemRoundTripKeepsTheKey) {
  auto key = PushKey::generate();
  auto again = PushKey::fromPem(key.privatePem());
  EXPECT_EQ(again.publicBytes(), key.publicBytes());
  EXPECT_THROW(PushKey::fromPem("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"),
               PushCryptoError);
  EXPECT_THROW(PushKey::fromPublicBytes(key.publicBytes()).privatePem(), PushCryptoError);
}

}  // namespace
}  // namespace quillmere::notify
