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
// session layer calls accountChanged() and the connection drops back to a
// signed-out visitor at once; when the account is made or unmade an
// administrator, its connections take the new standing the same way. A
// notice rather than re-resolving tokens on each heartbeat, which would leave
// a revoked session listening for up to a heartbeat (25 s) and cost a store
// read per connection per heartbeat.
//
// Connections and listeners are bounded (LiveLimits): a connection past the
// limits for its client address, its account or the server gets an "error"
// frame without an id and is closed (the interface reconnects later, backing
// off); a listen past the connection's or the account's limit gets an
// "error" frame for that listener.
//
// Thread-safety: called by the HTTP server's threads (see WebSocketHandler).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "live_limits.h"
#include "live_query_hub.h"
#include "platform/api/caller_resolver.h"
#include "platform/client_address.h"
#include "platform/websocket_session.h"

namespace quillmere::live {

class LiveSocketHandler : public platform::WebSocketHandler {
 public:
  // `clients` must outlive the handler.
  LiveSocketHandler(LiveQueryHub& hub, const api::CallerResolver& callers, LiveLimits limits = {},
                    const platform::ClientAddressPolicy& clients = defaultClients())
      : hub_(hub), callers_(callers), limits_(limits), clients_(clients) {}

  void onOpen(const std::shared_ptr<platform::WebSocketConnection>& connection,
              const platform::HttpRequest& upgrade) override;
  void onMessage(const std::shared_ptr<platform::WebSocketConnection>& connection,
                 std::string_view text) override;
  void onClose(const std::shared_ptr<platform::WebSocketConnection>& connection) override;

  // Sessions of the account `uid` ended, or its standing changed. Each
  // connection signed in as `uid` whose token no longer resolves to it
  // becomes a signed-out visitor's, and its listeners go on only where a
  // visitor may read (LiveQueryHub::reauthorize) and it is sent
  // {"t":"signedOut"} so the interface signs out at once (a ban, a deleted
  // account, a sign-out elsewhere). A connection whose token still resolves
  // to `uid`, but no longer as an administrator (or now as one), goes on
  // with its listeners started again as the caller it now is; the other
  // connections of the account are left alone.
  void accountChanged(const std::string& uid);

 private:
  static const platform::ClientAddressPolicy& defaultClients();

  // False when the account already has as many connections as it may.
  bool authenticate(std::uint64_t connection, std::string token);
  void forget(std::uint64_t connection, std::int64_t listen_id);
  // Listeners of every connection signed in as `uid` (under mutex_).
  std::size_t listenersOf(const std::string& uid) const;
  void refuse(const std::shared_ptr<platform::WebSocketConnection>& connection,
              std::string_view message);
  // Takes the connection off the per-account count (under mutex_).
  void unlinkAccount(std::uint64_t connection, const std::string& uid);

  struct ConnectionState {
    std::string token;  // the session the caller comes from
    api::Caller caller;
    std::set<std::int64_t> listening;
    // For the {"t":"signedOut"} notice when the session ends.
    std::weak_ptr<platform::WebSocketConnection> socket;
    std::string address;  // ClientAddressPolicy::keyOf
  };

  // Drops a closed or refused connection from every count (under mutex_).
  void forgetConnection(std::map<std::uint64_t, ConnectionState>::iterator found);

  LiveQueryHub& hub_;
  const api::CallerResolver& callers_;
  const LiveLimits limits_;
  const platform::ClientAddressPolicy& clients_;
  std::mutex mutex_;
  std::map<std::uint64_t, ConnectionState> connections_;
  std::map<std::string, std::size_t> per_address_;              // open connections
  std::map<std::string, std::set<std::uint64_t>> per_account_;  // signed-in connections
  std::uint64_t sessions_ended_ = 0;  // counts accountChanged() calls, see authenticate()
};

}  // namespace quillmere::live
