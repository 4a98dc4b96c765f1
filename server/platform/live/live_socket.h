// LiveSocketHandler: the /v1/live WebSocket protocol (docs/store.md). Turns
// each client frame into hub calls and answers bad frames with an "error"
// frame, keeping the connection: a malformed frame, an unknown type, a bad
// target or too many listeners never close it.
//
// Who is listening: the caller of the upgrade request's bearer token, or of
// the token in the connection's latest {"t":"auth","token":T} frame (a
// browser cannot put headers on a WebSocket). A listener keeps the caller it
// started with; after signing in or out the client listens again. When the
// session itself ends (sign-out elsewhere, a password reset, expiry), the
// session layer calls sessionsEnded() and the connection drops back to a
// signed-out visitor at once: a notice rather than re-resolving tokens on
// each heartbeat, which would leave a revoked session listening for up to a
// heartbeat (25 s) and cost a store read per connection per heartbeat.
//
// Thread-safety: called by the HTTP server's threads (see WebSocketHandler).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/api/caller_resolver.h"
#include "live_query_hub.h"
#include "platform/websocket_session.h"

namespace quillmere::live {

class LiveSocketHandler : public platform::WebSocketHandler {
 public:
  static constexpr std::size_t kMaxListenersPerConnection = 100;

  LiveSocketHandler(LiveQueryHub& hub, const api::CallerResolver& callers)
      : hub_(hub), callers_(callers) {}

  void onOpen(const std::shared_ptr<platform::WebSocketConnection>& connection,
              const platform::HttpRequest& upgrade) override;
  void onMessage(const std::shared_ptr<platform::WebSocketConnection>& connection,
                 std::string_view text) override;
  void onClose(const std::shared_ptr<platform::WebSocketConnection>& connection) override;

  // Sessions of the account `uid` ended. Each connection signed in as `uid`
  // whose token no longer resolves to it becomes a signed-out visitor's, and
  // its listeners go on only where a visitor may read (LiveQueryHub::reauthorize)
  // and it is sent {"t":"signedOut"} so the interface signs out at once (a
  // ban, a deleted account, a sign-out elsewhere); connections of the
  // account's other sessions are left alone.
  void sessionsEnded(const std::string& uid);

 private:
  void authenticate(std::uint64_t connection, std::string token);
  void forget(std::uint64_t connection, std::int64_t listen_id);

  struct ConnectionState {
    std::string token;  // the session the caller comes from
    api::Caller caller;
    std::set<std::int64_t> listening;
    // For the {"t":"signedOut"} notice when the session ends.
    std::weak_ptr<platform::WebSocketConnection> socket;
  };

  LiveQueryHub& hub_;
  const api::CallerResolver& callers_;
  std::mutex mutex_;
  std::map<std::uint64_t, ConnectionState> connections_;
  std::uint64_t sessions_ended_ = 0;  // counts sessionsEnded() calls, see authenticate()
};

}  // namespace quillmere::live
