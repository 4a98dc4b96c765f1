/*
 * Makes outgoing GET and form-POST requests through libcurl. perform builds a fresh easy handle
 * for each call, applies limits on protocols, redirects, time and size, collects the body through
 * collect, and reads the HTTP status. urlEncode and formEncode build the POST body and encode the
 * Basic credentials.
 */
#include "http_fetch.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <stdexcept>

namespace quillmere::auth {
namespace {

// 1 MiB is the maximum response body.
constexpr std::size_t kMaxResponseBytes = 1024 * 1024;

// The function-local static runs curl_global_init once, even with concurrent callers. A failed
// result is kept, so every later call throws.
void initCurl() {
  static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (result != CURLE_OK) throw std::runtime_error("libcurl cannot be initialised");
}

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Returning fewer bytes than libcurl delivered aborts the transfer, so a body over 1 MiB makes
// perform throw.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
  auto* body = static_cast<std::string*>(target);
  if (body->size() + size * count > kMaxResponseBytes) return 0;  // aborts the transfer
  body->append(data, size * count);
  return size * count;
}

// A null `form` makes the request a GET; otherwise it is a POST of the form body.
FetchResponse perform(const std::string& url, const std::string* form, const std::string& user,
                      const std::string& password) {
  initCurl();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) throw std::runtime_error("libcurl: no handle");
  FetchResponse response;
  std::unique_ptr<curl_slist, SlistDeleter> headers(
      curl_slist_append(nullptr, "Accept: application/json"));
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  // Only http and https URLs are accepted. With redirects off, a 3xx answer comes back as its
  // status and is not followed.
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 0L);
  // Without NOSIGNAL, libcurl may use signals for its timeouts, which is unsafe with several
  // threads.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  // 10 seconds to connect, 20 seconds for the whole request.
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 20L);
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &response.body);
  if (form) {
    // libcurl does not copy POSTFIELDS, so `form` must stay alive until curl_easy_perform returns;
    // the caller owns it.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, form->c_str());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(form->size()));
  }
  if (!user.empty()) {
    curl_easy_setopt(curl.get(), CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(curl.get(), CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PASSWORD, password.c_str());
  }
  auto result = curl_easy_perform(curl.get());
  // Only transport failures throw. An HTTP error status is returned normally for the caller to
  // check.
  if (result != CURLE_OK) {
    throw std::runtime_error(std::string("request failed: ") + curl_easy_strerror(result));
  }
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &response.status);
  return response;
}

}  // namespace

// Keeps letters, digits and - _ . ~ unchanged and writes every other byte as uppercase %XX. A
// space becomes "%20" rather than "+", so "a b" gives "a%20b".
std::string urlEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Keeps the fields in the order given, for example {{"a","1"},{"b","x y"}} gives "a=1&b=x%20y".
std::string formEncode(const FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    out += urlEncode(name) + "=" + urlEncode(value);
  }
  return out;
}

// A GET sends no body and no credentials.
FetchResponse httpGet(const std::string& url) { return perform(url, nullptr, {}, {}); }

FetchResponse httpPostForm(const std::string& url, const FormFields& fields,
                           const std::string& basic_user, const std::string& basic_password) {
  auto form = formEncode(fields);
  // RFC 6749 2.3.1: the client credentials are form-encoded before Basic.
  return perform(url, &form, basic_user.empty() ? "" : urlEncode(basic_user),
                 urlEncode(basic_password));
}

}  // namespace quillmere::auth
