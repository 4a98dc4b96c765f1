// LiveSocketHandler: the /v1/live WebSocket protocol (docs/store.md). Turns
// each client frame into hub calls and answers bad frames with an "error"
// frame, keeping the connection: a malformed frame, an unknown type, a bad
// target or too many listeners never close it.
//
// Thread-safety: called by the HTTP server's threads (see WebSocketHandler).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>

#include "live_query_hub.h"
#include "platform/websocket_session.h"

namespace quillmere::live {

class LiveSocketHandler : public platform::WebSocketHandler {
 public:
  static constexpr std::size_t kMaxListenersPerConnection = 100;

  explicit LiveSocketHandler(LiveQueryHub& hub) : hub_(hub) {}

  void onOpen(const std::shared_ptr<platform::WebSocketConnection>& connection,
              const platform::HttpRequest& upgrade) override;
  void onMessage(const std::shared_ptr<platform::WebSocketConnection>& connection,
                 std::string_view text) override;
  void onClose(const std::shared_ptr<platform::WebSocketConnection>& connection) override;

 private:
  void forget(std::uint64_t connection, std::int64_t listen_id);

  LiveQueryHub& hub_;
  std::mutex mutex_;
  std::map<std::uint64_t, std::set<std::int64_t>> listening_;  // per connection
};

}  // namespace quillmere::live
