// The cryptography of Web Push: P-256 key pairs, the "aes128gcm" message
// encryption a browser's push subscription expects (ECDH with the browser's
// key, HKDF with its auth secret, one AES-128-GCM record), and ES256
// signatures for the application server's identification tokens. Everything
// is OpenSSL; keys and bytes are plain strings of raw bytes.
//
// Thread-safety: PushKey is immutable once made and may be shared; the
// functions may run concurrently.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

typedef struct evp_pkey_st EVP_PKEY;

namespace quillmere::notify {

struct PushCryptoError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A P-256 key: a full pair, or only a public key (a subscriber's).
class PushKey {
 public:
  static PushKey generate();
  // From the 32-byte private scalar (the public point is derived).
  static PushKey fromPrivateBytes(std::string_view scalar);
  // From a 65-byte uncompressed point; throws PushCryptoError when the bytes
  // are not a point on the curve.
  static PushKey fromPublicBytes(std::string_view point);
  // PKCS#8 PEM, as kept on disk.
  static PushKey fromPem(std::string_view pem);

  std::string publicBytes() const;  // 65 bytes, 0x04 || x || y
  std::string privatePem() const;   // throws when there is no private part
  EVP_PKEY* get() const { return key_.get(); }

 private:
  struct Deleter {
    void operator()(EVP_PKEY* key) const;
  };
  explicit PushKey(EVP_PKEY* key);  // takes ownership
  std::shared_ptr<EVP_PKEY> key_;
};

inline constexpr std::size_t kPushPublicKeyBytes = 65;
inline constexpr std::size_t kPushAuthSecretBytes = 16;
// The one record's size announced in the header; a push message fits one.
inline constexpr std::uint32_t kPushRecordSize = 4096;
// The largest plaintext one record carries (record size minus tag and delimiter).
inline constexpr std::size_t kMaxPushPlaintext = kPushRecordSize - 16 - 1;

// The encrypted body for a subscriber with public key `ua_public` (65 bytes)
// and `auth_secret` (16 bytes): salt || record size || key id length ||
// `sender`'s public key || ciphertext and tag. `sender` must be a fresh key
// pair and `salt` 16 fresh random bytes for every message; the overload
// without them makes both. Throws PushCryptoError on bad keys or a
// plaintext over kMaxPushPlaintext.
std::string encryptPushMessage(std::string_view plaintext, std::string_view ua_public,
                               std::string_view auth_secret, const PushKey& sender,
                               std::string_view salt);
std::string encryptPushMessage(std::string_view plaintext, std::string_view ua_public,
                               std::string_view auth_secret);

// The receiving side: the plaintext of `body` for the subscriber's key pair
// and auth secret. Throws PushCryptoError when it does not decrypt.
std::string decryptPushMessage(std::string_view body, const PushKey& subscriber,
                               std::string_view auth_secret);

// ES256 over `message` with SHA-256: the 64-byte r || s form JSON Web Tokens use.
std::string signEs256(const PushKey& key, std::string_view message);
// Whether `signature` (r || s) is `key`'s over `message`.
bool verifyEs256(const PushKey& key, std::string_view message, std::string_view signature);

}  // namespace quillmere::notify
