#include "notify/push_http.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace quillmere::notify {
namespace {

constexpr std::size_t kKeptAnswerBytes = 4096;

std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
  auto* out = static_cast<std::string*>(target);
  auto room = kKeptAnswerBytes - std::min(kKeptAnswerBytes, out->size());
  out->append(data, std::min(room, size * count));
  return size * count;
}

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

PushHttpReply postPushMessage(const std::string& endpoint, const std::vector<std::string>& headers,
                              const std::string& body, std::chrono::milliseconds timeout) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  PushHttpReply reply;
  std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
  if (!handle) {
    reply.error = "no connection handle";
    return reply;
  }
  std::unique_ptr<curl_slist, HeaderListDeleter> list;
  for (const auto& header : headers) {
    auto* appended = curl_slist_append(list.get(), header.c_str());
    if (!appended) {
      reply.error = "out of memory";
      return reply;
    }
    list.release();
    list.reset(appended);
  }
  CURL* curl = handle.get();
  curl_easy_setopt(curl, CURLOPT_URL, endpoint.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list.get());
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  auto result = curl_easy_perform(curl);
  if (result != CURLE_OK) {
    reply.error = curl_easy_strerror(result);
    return reply;
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  return reply;
}

}  // namespace quillmere::notify
