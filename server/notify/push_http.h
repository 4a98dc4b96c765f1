// The one outgoing request of push delivery: a POST of an encrypted message
// to a push service endpoint through libcurl, in bounded time, following no
// redirects, keeping at most a few KiB of the answer (for the failure reason).
// Push services are public: a subscription naming a host that resolves to a
// loopback, private, link-local or otherwise internal address is not posted
// to (loopback only when the tests' setting allows it), so a subscription
// cannot make the server reach its own network. Behind a proxy set in the
// environment the proxy is what connects, and it decides.
//
// Thread-safety: every call uses its own handle; calls may run concurrently.
#pragma once

#include <sys/socket.h>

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
                              const std::string& body, std::chrono::milliseconds timeout,
                              bool allow_loopback = false);

// Whether a push message may be sent to `address` (IPv4 or IPv6).
bool isPublicPushAddress(const sockaddr* address, bool allow_loopback);

}  // namespace quillmere::notify
