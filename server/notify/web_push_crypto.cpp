/*
 * Implements the Web Push cryptography over OpenSSL. PushKey wraps a shared EVP_PKEY made by one
 * of its factories. encryptPushMessage and decryptPushMessage each run ECDH through deriveSecret,
 * derive a content key and nonce with contentKeys over the small hkdf, and seal or open one
 * AES-128-GCM record with aesGcm. signEs256 and verifyEs256 convert between OpenSSL's DER
 * signatures and the fixed 64-byte form. OpenSSL objects are held by unique_ptr aliases, so the
 * early throws from fail release them.
 */
#include "notify/web_push_crypto.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/obj_mac.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <array>
#include <cstring>

namespace quillmere::notify {
namespace {

// Adapts an OpenSSL free function into a unique_ptr deleter, so each alias below frees its object
// when it leaves scope.
template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, Freer<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, Freer<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, Freer<EVP_MD_CTX, EVP_MD_CTX_free>>;
using Bignum = std::unique_ptr<BIGNUM, Freer<BIGNUM, BN_free>>;
using Group = std::unique_ptr<EC_GROUP, Freer<EC_GROUP, EC_GROUP_free>>;
using Point = std::unique_ptr<EC_POINT, Freer<EC_POINT, EC_POINT_free>>;
using ParamBuild = std::unique_ptr<OSSL_PARAM_BLD, Freer<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Freer<OSSL_PARAM, OSSL_PARAM_free>>;
using Bio = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;
using Signature = std::unique_ptr<ECDSA_SIG, Freer<ECDSA_SIG, ECDSA_SIG_free>>;

constexpr const char* kCurve = "prime256v1";

[[noreturn]] void fail(const std::string& what) { throw PushCryptoError("push crypto: " + what); }

// The OpenSSL calls used here report success with exactly 1; any other value, including 0 or a
// negative, throws.
void check(int ok, const char* what) {
  if (ok != 1) fail(what);
}

const unsigned char* bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

// For SHA-256, HMAC writes at most 32 bytes and sets length to the count; a null return throws.
std::string hmacSha256(std::string_view key, std::string_view data) {
  std::array<unsigned char, 32> out{};
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), bytes(data), data.size(),
            out.data(), &length)) {
    fail("HMAC failed");
  }
  return std::string(reinterpret_cast<const char*>(out.data()), length);
}

// HKDF (SHA-256) for outputs of at most one hash block, which is all this needs.
std::string hkdf(std::string_view salt, std::string_view ikm, std::string_view info,
                 std::size_t length) {
  // Extract, then one expand step T(1) = HMAC(prk, info || 0x01), truncated to length; the lengths
  // 12, 16 and 32 used here all fit in that 32-byte block.
  auto prk = hmacSha256(salt, ikm);
  std::string block(info);
  block.push_back('\x01');
  return hmacSha256(prk, block).substr(0, length);
}

// Turns built parameters into an EVP_PKEY; selection chooses a full pair or a public key only. The
// caller owns the returned pointer and wraps it in a PushKey.
EVP_PKEY* fromParams(OSSL_PARAM_BLD* build, int selection) {
  Params params(OSSL_PARAM_BLD_to_param(build));
  if (!params) fail("cannot build key parameters");
  PkeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
  EVP_PKEY* key = nullptr;
  if (!ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &key, selection, params.get()) != 1) {
    fail("not a P-256 key");
  }
  return key;
}

std::string deriveSecret(const PushKey& own, const PushKey& peer) {
  // own must carry the private part. The first derive call only reports the size and the second
  // fills the buffer; for P-256 the secret is the 32-byte x coordinate of the shared point.
  PkeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, own.get(), nullptr));
  if (!ctx) fail("no key context");
  check(EVP_PKEY_derive_init(ctx.get()), "ECDH init failed");
  check(EVP_PKEY_derive_set_peer(ctx.get(), peer.get()), "ECDH peer refused");
  std::size_t length = 0;
  check(EVP_PKEY_derive(ctx.get(), nullptr, &length), "ECDH failed");
  std::string secret(length, '\0');
  check(EVP_PKEY_derive(ctx.get(), reinterpret_cast<unsigned char*>(secret.data()), &length),
        "ECDH failed");
  secret.resize(length);
  return secret;
}

struct ContentKeys {
  std::string cek;
  std::string nonce;
};

// The content key and nonce of a message between the subscriber's public
// key and the sender's, from their shared secret, the auth secret and salt.
ContentKeys contentKeys(std::string_view ecdh_secret, std::string_view auth_secret,
                        std::string_view ua_public, std::string_view as_public,
                        std::string_view salt) {
  // key_info is "WebPush: info" with its NUL, then the subscriber's key, then the sender's; both
  // directions must pass the keys in this order or the derived keys differ.
  std::string key_info("WebPush: info");
  key_info.push_back('\0');
  key_info.append(ua_public);
  key_info.append(as_public);
  auto ikm = hkdf(auth_secret, ecdh_secret, key_info, 32);
  // The explicit lengths keep each label's trailing NUL, which a string_view built from the
  // literal alone would stop before: 27 characters plus NUL is 28, and 23 plus NUL is 24.
  return {hkdf(salt, ikm, std::string_view("Content-Encoding: aes128gcm\0", 28), 16),
          hkdf(salt, ikm, std::string_view("Content-Encoding: nonce\0", 24), 12)};
}

std::string aesGcm(bool encrypt, const ContentKeys& keys, std::string_view input,
                   std::string_view tag = {}) {
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) fail("no cipher context");
  auto init = encrypt ? EVP_EncryptInit_ex : EVP_DecryptInit_ex;
  check(init(ctx.get(), EVP_aes_128_gcm(), nullptr, bytes(keys.cek), bytes(keys.nonce)),
        "AES-GCM init failed");
  // GCM adds no padding, so the output matches the input length; the extra 16 bytes hold the tag
  // when encrypting and are trimmed by the final resize when decrypting.
  std::string out(input.size() + 16, '\0');
  auto* target = reinterpret_cast<unsigned char*>(out.data());
  int length = 0;
  int total = 0;
  auto update = encrypt ? EVP_EncryptUpdate : EVP_DecryptUpdate;
  check(update(ctx.get(), target, &length, bytes(input), static_cast<int>(input.size())),
        "AES-GCM failed");
  total = length;
  if (encrypt) {
    check(EVP_EncryptFinal_ex(ctx.get(), target + total, &length), "AES-GCM failed");
    total += length;
    check(EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, 16, target + total),
          "AES-GCM tag failed");
    total += 16;
  } else {
    // The control call takes a non-const pointer, so the tag is copied out of the read-only view;
    // it must be set before DecryptFinal, which checks it.
    std::string tag_copy(tag);
    check(EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, 16, tag_copy.data()),
          "AES-GCM tag failed");
    // A wrong key or nonce, or altered ciphertext or tag, fails here.
    if (EVP_DecryptFinal_ex(ctx.get(), target + total, &length) != 1) {
      fail("the message does not decrypt");
    }
    total += length;
  }
  out.resize(static_cast<std::size_t>(total));
  return out;
}

std::string randomBytes(std::size_t count) {
  std::string out(count, '\0');
  check(RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)),
        "no random bytes");
  return out;
}

}  // namespace

void PushKey::Deleter::operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }

// shared_ptr lets copies of one PushKey share the key; Deleter frees it when the last copy goes.
PushKey::PushKey(EVP_PKEY* key) : key_(key, Deleter{}) {}

PushKey PushKey::generate() {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", kCurve);
  if (!key) fail("cannot generate a P-256 key");
  return PushKey(key);
}

PushKey PushKey::fromPrivateBytes(std::string_view scalar) {
  if (scalar.size() != 32) fail("a private key has 32 bytes");
  Group group(EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1));
  // The scalar is read big-endian, and the public point priv × G is computed so the pair can be
  // imported with both halves.
  Bignum priv(BN_bin2bn(bytes(scalar), 32, nullptr));
  if (!group || !priv) fail("out of memory");
  Point point(EC_POINT_new(group.get()));
  if (!point ||
      EC_POINT_mul(group.get(), point.get(), priv.get(), nullptr, nullptr, nullptr) != 1) {
    fail("not a private key");
  }
  std::array<unsigned char, kPushPublicKeyBytes> pub{};
  // The uncompressed encoding is 0x04 then 32-byte x and y, exactly 65 bytes; any other length
  // throws.
  if (EC_POINT_point2oct(group.get(), point.get(), POINT_CONVERSION_UNCOMPRESSED, pub.data(),
                         pub.size(), nullptr) != pub.size()) {
    fail("not a private key");
  }
  ParamBuild build(OSSL_PARAM_BLD_new());
  if (!build) fail("out of memory");
  OSSL_PARAM_BLD_push_utf8_string(build.get(), OSSL_PKEY_PARAM_GROUP_NAME, kCurve, 0);
  OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_PRIV_KEY, priv.get());
  OSSL_PARAM_BLD_push_octet_string(build.get(), OSSL_PKEY_PARAM_PUB_KEY, pub.data(), pub.size());
  return PushKey(fromParams(build.get(), EVP_PKEY_KEYPAIR));
}

PushKey PushKey::fromPublicBytes(std::string_view point) {
  // Only the uncompressed form starting with 0x04 is accepted; a 33-byte compressed point fails
  // the size check.
  if (point.size() != kPushPublicKeyBytes || point[0] != '\x04') {
    fail("a public key is a 65-byte uncompressed point");
  }
  ParamBuild build(OSSL_PARAM_BLD_new());
  if (!build) fail("out of memory");
  OSSL_PARAM_BLD_push_utf8_string(build.get(), OSSL_PKEY_PARAM_GROUP_NAME, kCurve, 0);
  OSSL_PARAM_BLD_push_octet_string(build.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(),
                                   point.size());
  PushKey key(fromParams(build.get(), EVP_PKEY_PUBLIC_KEY));
  // Import does not always prove the point lies on the curve; ECDH with a
  // point off it would leak key bits.
  PkeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  if (!ctx || EVP_PKEY_public_check(ctx.get()) != 1) fail("not a point on P-256");
  return key;
}

PushKey PushKey::fromPem(std::string_view pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  if (!bio) fail("out of memory");
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
  if (!key) fail("not a PEM private key");
  // Wrapped before the type check so the key is freed if that check throws.
  PushKey result(key);
  if (EVP_PKEY_get_bits(key) != 256 || !EVP_PKEY_is_a(key, "EC")) fail("not a P-256 key");
  return result;
}

std::string PushKey::publicBytes() const {
  unsigned char* encoded = nullptr;
  // OpenSSL allocates the encoding; it is copied into a string and freed before the size check.
  auto length = EVP_PKEY_get1_encoded_public_key(key_.get(), &encoded);
  std::string out(reinterpret_cast<const char*>(encoded), length);
  OPENSSL_free(encoded);
  if (out.size() != kPushPublicKeyBytes) fail("no public key");
  return out;
}

std::string PushKey::privatePem() const {
  Bio bio(BIO_new(BIO_s_mem()));
  if (!bio ||
      PEM_write_bio_PrivateKey(bio.get(), key_.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    fail("no private key");
  }
  char* data = nullptr;
  // data points into the BIO's own buffer, so it is copied before bio is freed.
  auto length = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(length));
}

std::string encryptPushMessage(std::string_view plaintext, std::string_view ua_public,
                               std::string_view auth_secret, const PushKey& sender,
                               std::string_view salt) {
  if (plaintext.size() > kMaxPushPlaintext) fail("the message is too long for one record");
  if (auth_secret.size() != kPushAuthSecretBytes) fail("an auth secret has 16 bytes");
  if (salt.size() != 16) fail("a salt has 16 bytes");
  auto subscriber = PushKey::fromPublicBytes(ua_public);
  auto as_public = sender.publicBytes();
  auto keys =
      contentKeys(deriveSecret(sender, subscriber), auth_secret, ua_public, as_public, salt);
  std::string record(plaintext);
  // With no padding added, the record is the plaintext plus 0x02, so the ciphertext is the
  // plaintext size plus 17 bytes, at most kPushRecordSize.
  record.push_back('\x02');  // the last (and only) record's delimiter
  std::string body(salt);
  // The header is the salt, the record size as four big-endian bytes (4096 gives 00 00 10 00), the
  // key id length 65, then the sender's public key: 86 bytes before the ciphertext. A 10-byte
  // plaintext gives 86 + 11 + 16 = 113 bytes.
  for (int shift : {24, 16, 8, 0}) body.push_back(static_cast<char>(kPushRecordSize >> shift));
  body.push_back(static_cast<char>(as_public.size()));
  body += as_public;
  body += aesGcm(true, keys, record);
  return body;
}

std::string encryptPushMessage(std::string_view plaintext, std::string_view ua_public,
                               std::string_view auth_secret) {
  // A fresh sender key and salt for each call, so no two messages share a content key and nonce.
  return encryptPushMessage(plaintext, ua_public, auth_secret, PushKey::generate(),
                            randomBytes(16));
}

std::string decryptPushMessage(std::string_view body, const PushKey& subscriber,
                               std::string_view auth_secret) {
  constexpr std::size_t kHeader = 16 + 4 + 1;
  if (body.size() < kHeader) fail("the message is too short");
  auto salt = body.substr(0, 16);
  // Byte 20, after the 16-byte salt and 4-byte record size, is the key id length.
  auto id_length = static_cast<unsigned char>(body[20]);
  // Requiring 16 more bytes means the ciphertext holds at least a tag, so the substr calls below
  // cannot underflow.
  if (body.size() < kHeader + id_length + 16) fail("the message is too short");
  auto as_public = body.substr(kHeader, id_length);
  auto ciphertext = body.substr(kHeader + id_length);
  // fromPublicBytes rejects a key id that is not a 65-byte point on the curve.
  auto sender = PushKey::fromPublicBytes(as_public);
  auto keys = contentKeys(deriveSecret(subscriber, sender), auth_secret, subscriber.publicBytes(),
                          as_public, salt);
  auto record = aesGcm(false, keys, ciphertext.substr(0, ciphertext.size() - 16),
                       ciphertext.substr(ciphertext.size() - 16));
  // Padding is zeros after the content, ended by the delimiter 0x02.
  auto end = record.find_last_not_of('\0');
  if (end == std::string::npos || record[end] != '\x02') fail("the record has no delimiter");
  // Cuts at the delimiter itself, dropping it and all padding: "hi" 0x02 0x00 0x00 has end 2 and
  // yields "hi".
  record.resize(end);
  return record;
}

std::string signEs256(const PushKey& key, std::string_view message) {
  MdCtx ctx(EVP_MD_CTX_new());
  if (!ctx) fail("out of memory");
  check(EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()), "cannot sign");
  std::size_t length = 0;
  check(EVP_DigestSign(ctx.get(), nullptr, &length, bytes(message), message.size()), "cannot sign");
  std::string der(length, '\0');
  check(EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(der.data()), &length,
                       bytes(message), message.size()),
        "cannot sign");
  // EVP_DigestSign produces DER; it is parsed, and r and s are each left-padded to 32 bytes, so a
  // short r still fills its half.
  const unsigned char* cursor = bytes(der);
  Signature sig(d2i_ECDSA_SIG(nullptr, &cursor, static_cast<long>(length)));
  if (!sig) fail("cannot sign");
  std::string raw(64, '\0');
  auto* out = reinterpret_cast<unsigned char*>(raw.data());
  if (BN_bn2binpad(ECDSA_SIG_get0_r(sig.get()), out, 32) != 32 ||
      BN_bn2binpad(ECDSA_SIG_get0_s(sig.get()), out + 32, 32) != 32) {
    fail("cannot sign");
  }
  return raw;
}

bool verifyEs256(const PushKey& key, std::string_view message, std::string_view signature) {
  if (signature.size() != 64) return false;
  Signature sig(ECDSA_SIG_new());
  BIGNUM* r = BN_bin2bn(bytes(signature), 32, nullptr);
  BIGNUM* s = BN_bin2bn(bytes(signature) + 32, 32, nullptr);
  // ECDSA_SIG_set0 takes ownership of r and s only on success; on failure they are freed here.
  if (!sig || !r || !s || ECDSA_SIG_set0(sig.get(), r, s) != 1) {
    BN_free(r);
    BN_free(s);
    return false;
  }
  unsigned char* der = nullptr;
  int der_length = i2d_ECDSA_SIG(sig.get(), &der);
  if (der_length <= 0) return false;
  // The DER is copied so OpenSSL's allocation can be released before verifying.
  std::string der_copy(reinterpret_cast<const char*>(der), static_cast<std::size_t>(der_length));
  OPENSSL_free(der);
  MdCtx ctx(EVP_MD_CTX_new());
  return ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
         EVP_DigestVerify(ctx.get(), bytes(der_copy), der_copy.size(), bytes(message),
                          message.size()) == 1;
}

}  // namespace quillmere::notify
