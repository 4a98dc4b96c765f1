// LiveSocketHandler: the /v1/live WebSocket protocol (docs/store.md). Turns
// each client frame into hub calls and answers bad frames with an "error"
// frame, keeping the connection: a malformed frame, an unknown type, a bad
// target or too many listeners never close it.
//
// Who is listening: the caller of the upgrade request's bearer token, or of
// the token in the connection's latest {"t":"auth","token":T} frame (a
// browser cannot put headers on a WebSocket). A listener keeps the caller it
// started with; after signing in or out the client listens again.
//
// Thread-safety: called by the HTTP server's threads (see WebSocketHandler).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>

#include "caller_resolver.h"
#include "live_query_hub.h"
#include "platform/websocket_session.h"

namespace quillmere::live {

class LiveSocketHandler : public platform::WebSocketHandler {
 public:
  static constexpr std::size_t kMaxListenersPerConnection = 100;

  LiveSocketHandler(LiveQueryHub& hub, const CallerResolver& callers)
      : hub_(hub), callers_(callers) {}

  void onOpen(const std::shared_ptr<platform::WebSocketConnection>& connection,
              const platform::HttpRequest& upgrade) override;
  void onMessage(const std::shared_ptr<platform::WebSocketConnection>& connection,
                 std::string_view text) override;
  void onClose(const std::shared_ptr<platform::WebSocketConnection>& connection) override;

 private:
  void forget(std::uint64_t connection, std::int64_t listen_id);

  struct ConnectionState {
    Caller caller;
    std::set<std::int64_t> listening;
  };

  LiveQueryHub& hub_;
  const CallerResolver& callers_;
  std::mutex mutex_;
  std::map<std::uint64_t, ConnectionState> connections_;
};

}  // namespace quillmere::live
