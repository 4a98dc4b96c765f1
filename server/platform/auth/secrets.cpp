/*
 * Wraps libsodium for account secrets: argon2id password hashes, random tokens as unpadded
 * base64url, SHA-256 digests in hex or base64url, and base64url coding itself. Every public
 * function calls initSodium first, so none depends on the order of calls.
 */
#include "secrets.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace quillmere::auth {

void initSodium() {
  // The static local calls sodium_init once, even with concurrent callers, and keeps its result.
  // Later calls only recheck that result.
  static const int result = sodium_init();
  if (result < 0) throw std::runtime_error("libsodium cannot be initialised");
}

namespace {

// argon2id with 19 MiB of memory, 2 passes and one lane: the minimum OWASP
// recommends for interactive logins (libsodium always uses one lane). About a
// tenth of a second here, where libsodium's INTERACTIVE limits (64 MiB) took
// over half a second of one core per sign-in. Hashes made with other
// parameters carry them and still verify.
constexpr unsigned long long kHashPasses = 2;
constexpr std::size_t kHashMemoryBytes = std::size_t{19} * 1024 * 1024;
static_assert(kHashPasses >= crypto_pwhash_OPSLIMIT_MIN &&
              kHashMemoryBytes >= crypto_pwhash_MEMLIMIT_MIN);

}  // namespace

std::string hashPassword(std::string_view password) {
  initSodium();
  // crypto_pwhash_STRBYTES holds the longest hash string with its terminating zero; the return
  // copies up to that zero.
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), kHashPasses, kHashMemoryBytes,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("out of memory while hashing a password");
  }
  return out;
}

bool verifyPassword(std::string_view password, const std::string& hash) {
  initSodium();
  // An empty hash, or one too long to be a hash string with its terminating zero, is rejected
  // before libsodium reads it.
  if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string randomToken(std::size_t bytes) {
  initSodium();
  std::string raw(bytes, '\0');
  randombytes_buf(raw.data(), raw.size());
  auto token = base64UrlEncode(raw);
  // The raw bytes are wiped once encoded, leaving only the returned text. 32 bytes give 43
  // characters.
  sodium_memzero(raw.data(), raw.size());
  return token;
}

std::string randomToken() { return randomToken(32); }

namespace {

std::string sha256(std::string_view text) {
  initSodium();
  std::string digest(crypto_hash_sha256_BYTES, '\0');
  crypto_hash_sha256(reinterpret_cast<unsigned char*>(digest.data()),
                     reinterpret_cast<const unsigned char*>(text.data()), text.size());
  return digest;
}

}  // namespace

std::string sha256Hex(std::string_view text) {
  auto digest = sha256(text);
  // sodium_bin2hex writes a terminating zero, hence the extra byte and the pop_back: 32 digest
  // bytes give 64 hex digits.
  std::string hex(digest.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(digest.data()),
                 digest.size());
  hex.pop_back();
  return hex;
}

std::string sha256Base64Url(std::string_view text) { return base64UrlEncode(sha256(text)); }

std::string base64UrlEncode(std::string_view bytes) {
  initSodium();
  constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  // ENCODED_LEN counts the terminating zero as well, which the resize below drops.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), kVariant), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), kVariant);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

std::string base64UrlDecode(std::string_view text) {
  initSodium();
  // n*3/4 + 3 bounds the decoded size: 43 characters give room for 35 bytes and decode to 32, and
  // length then trims the rest.
  std::string out(text.size() * 3 / 4 + 3, '\0');
  std::size_t length = 0;
  // No characters are ignored and no end pointer is asked for, so the whole input must be valid.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0) {
    throw std::invalid_argument("malformed base64url");
  }
  out.resize(length);
  return out;
}

bool looksLikeToken(std::string_view text) {
  // 43 is randomToken()'s length for 32 bytes, and only base64url's alphabet is allowed.
  if (text.size() != 43) return false;
  for (char c : text) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace quillmere::auth
