// The one outgoing request of push delivery: a POST of an encrypted message
// to a push service endpoint through libcurl, in bounded time, following no
// redirects, keeping at most a few KiB of the answer (for the failure reason).
//
// Thread-safety: every call uses its own handle; calls may run concurrently.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace quillmere::notify {

struct PushHttpReply {
  long status = 0;    // 0 when no answer came
  std::string body;   // the start of the answer
  std::string error;  // why no answer came (libcurl's reason)
};

PushHttpReply postPushMessage(const std::string& endpoint, const std::vector<std::string>& headers,
                              const std::string& body, std::chrono::milliseconds timeout);

}  // namespace quillmere::notify
