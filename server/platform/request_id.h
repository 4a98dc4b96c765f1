// Request ids: every HTTP request gets one (or keeps a well-formed
// X-Request-Id a proxy gave it), which the server sends back in the
// X-Request-Id header and in error answers, and which log lines written
// while the request is answered carry, so a reported error can be found in
// the log.
//
// Thread-safety: the current id is per thread; a RequestScope lives on the
// thread that answers the request.
#pragma once

#include <string>
#include <string_view>

namespace quillmere::platform {

// The proxy's id when it is 1 to 64 letters, digits, '-' or '_'; else a new
// one, unique within the process.
std::string requestIdFor(std::string_view given);

// The id of the request this thread is answering; empty outside one.
std::string_view currentRequestId();

// Makes `id` the current id for its lifetime.
class RequestScope {
 public:
  explicit RequestScope(std::string id);
  ~RequestScope();
  RequestScope(const RequestScope&) = delete;
  RequestScope& operator=(const RequestScope&) = delete;

 private:
  std::string previous_;
};

}  // namespace quillmere::platform
