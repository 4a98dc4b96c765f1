/*
 * Performs one blocking JSON POST with libcurl and returns the HTTP status and body. Each call
 * makes its own easy handle and header list, held by unique_ptrs so both are freed on every exit,
 * including throws. libcurl's global setup runs once per process, guarded by call_once. Transport
 * failures become AiError; any HTTP status, including error statuses, comes back in the reply.
 */
#include "ai/providers/http_post.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "ai/ai_request.h"

namespace quillmere::ai {
namespace {

// Write callback that appends each chunk to the string given as WRITEDATA. It returns the full
// byte count because libcurl aborts the transfer on a smaller return.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

HttpReply httpPostJson(const std::string& url, const std::vector<std::string>& headers,
                       const std::string& body, std::int64_t timeout_ms) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
  if (!handle) throw AiError("The AI provider could not be reached (no connection handle).");
  std::unique_ptr<curl_slist, HeaderListDeleter> list;
  for (const auto& header : headers) {
    // curl_slist_append returns the list head, which becomes the new head on the first append and
    // stays the same pointer after that. Releasing before reset keeps the unique_ptr from freeing
    // the list it is about to own again. On failure the old list stays owned and is freed as the
    // exception leaves.
    auto* appended = curl_slist_append(list.get(), header.c_str());
    if (!appended) throw AiError("The AI provider could not be reached (out of memory).");
    list.release();
    list.reset(appended);
  }
  HttpReply reply;
  CURL* curl = handle.get();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list.get());
  // POSTFIELDS does not copy, so body must outlive curl_easy_perform; it does, being a parameter
  // of this call. The explicit size means the body is not measured with strlen.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_ms));
  // Stops libcurl from using signals for timeouts, which matters when several threads post at
  // once.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Limits the transfer to http and https.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  auto result = curl_easy_perform(curl);
  // A timeout gets the exact wording "deadline-exceeded" that the provider failure classification
  // also uses for 504 and 408.
  if (result == CURLE_OPERATION_TIMEDOUT) throw AiError("deadline-exceeded");
  if (result != CURLE_OK) {
    throw AiError(std::string("The AI provider could not be reached: ") +
                  curl_easy_strerror(result));
  }
  // The status is read only after a transfer that succeeded.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  return reply;
}

}  // namespace quillmere::ai
