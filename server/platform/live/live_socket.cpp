#include "live_socket.h"

#include <utility>
#include <vector>

#include "live_frames.h"
#include "platform/store/store_error.h"
#include "platform/store/value_json.h"

namespace quillmere::live {
namespace {

using store::ErrorCode;
using store::StoreError;

std::int64_t frameId(const store::Value& frame) {
  const auto* id = frame.find("id");
  if (!id || id->type() != store::Value::Type::kInt) {
    throw StoreError(ErrorCode::kInvalidArgument, "A listen frame needs an integer \"id\".");
  }
  return id->integer();
}

ListenTarget parseTarget(const store::Value& frame) {
  const auto* doc = frame.find("doc");
  const auto* query = frame.find("query");
  if ((doc != nullptr) == (query != nullptr)) {
    throw StoreError(ErrorCode::kInvalidArgument,
                     "A listen frame names either \"doc\" or \"query\".");
  }
  if (doc) {
    if (!doc->isString()) throw StoreError(ErrorCode::kInvalidArgument, "\"doc\" must be a path.");
    return store::DocumentPath::parse(doc->string());
  }
  return store::parseQueryValue(*query);
}

}  // namespace

void LiveSocketHandler::onOpen(const std::shared_ptr<platform::WebSocketConnection>& connection,
                               const platform::HttpRequest& upgrade) {
  authenticate(connection->id(), std::string(api::bearerToken(upgrade)));
  std::lock_guard lock(mutex_);
  connections_[connection->id()].socket = connection;
}

void LiveSocketHandler::authenticate(std::uint64_t connection, std::string token) {
  for (;;) {
    std::uint64_t seen = 0;
    {
      std::lock_guard lock(mutex_);
      seen = sessions_ended_;
    }
    auto caller = callers_.fromToken(token);
    std::lock_guard lock(mutex_);
    // A session that ended while the token was resolved may be this one, and
    // sessionsEnded() did not see it on this connection yet: resolve again.
    if (seen != sessions_ended_) continue;
    auto& state = connections_[connection];
    state.token = std::move(token);
    state.caller = std::move(caller);
    return;
  }
}

void LiveSocketHandler::sessionsEnded(const std::string& uid) {
  std::vector<std::pair<std::uint64_t, std::string>> signed_in;  // connection, token
  {
    std::lock_guard lock(mutex_);
    ++sessions_ended_;
    for (const auto& [id, state] : connections_) {
      if (state.caller.uid == uid) signed_in.emplace_back(id, state.token);
    }
  }
  // Resolved without the lock: the resolver reads the store and may itself
  // report ended sessions.
  for (auto& [id, token] : signed_in) {
    auto caller = callers_.fromToken(token);
    if (caller.uid == uid) continue;  // another session of the account, still live
    std::lock_guard lock(mutex_);
    auto found = connections_.find(id);
    if (found == connections_.end() || found->second.token != token ||
        found->second.caller.uid != uid) {
      continue;  // closed or signed in again meanwhile
    }
    found->second.caller = caller;
    // Under the lock, so that no listen of the old caller is queued after it.
    // The notice follows the listeners' own frames, which say what still holds.
    hub_.reauthorize(id, std::move(caller), [socket = found->second.socket] {
      if (auto live = socket.lock()) live->send(R"({"t":"signedOut"})");
    });
  }
}

void LiveSocketHandler::onMessage(const std::shared_ptr<platform::WebSocketConnection>& connection,
                                  std::string_view text) {
  std::optional<std::int64_t> id;
  try {
    auto frame = store::decodeJson(text);
    const auto* type = frame.isMap() ? frame.find("t") : nullptr;
    if (!type || !type->isString()) {
      throw StoreError(ErrorCode::kInvalidArgument, "A frame is an object with a type \"t\".");
    }
    const auto& name = type->string();
    if (name == "ping") return connection->send(pongFrame());
    if (name == "auth") {
      const auto* token = frame.find("token");
      if (!token || !token->isString()) {
        throw StoreError(ErrorCode::kInvalidArgument, "An auth frame carries a \"token\".");
      }
      return authenticate(connection->id(), token->string());
    }
    if (name == "listen") {
      id = frameId(frame);
      auto target = parseTarget(frame);
      std::lock_guard lock(mutex_);
      auto& state = connections_[connection->id()];
      if (!state.listening.contains(*id) && state.listening.size() >= kMaxListenersPerConnection) {
        throw StoreError(ErrorCode::kResourceExhausted, "Too many listeners on one connection.");
      }
      state.listening.insert(*id);
      // An "error" frame ends the listener in the hub, so it stops counting
      // against the connection's limit. The handler outlives the hub's
      // deliveries: the backend stops the hub before it drops its routes.
      // Queued under the lock, in order with sessionsEnded()'s reauthorize.
      std::weak_ptr<platform::WebSocketConnection> weak = connection;
      hub_.listen(connection->id(), *id, state.caller, std::move(target),
                  [this, weak, connection_id = connection->id(), listen_id = *id](std::string out) {
                    if (out.starts_with(R"({"t":"error")")) forget(connection_id, listen_id);
                    if (auto live = weak.lock()) live->send(std::move(out));
                  });
      return;
    }
    if (name == "unlisten") {
      id = frameId(frame);
      forget(connection->id(), *id);
      hub_.unlisten(connection->id(), *id);
      return;
    }
    throw StoreError(ErrorCode::kInvalidArgument, "Unknown frame type \"" + name + "\".");
  } catch (const StoreError& error) {
    connection->send(errorFrame(id, error.codeName(), error.what()));
  }
}

void LiveSocketHandler::forget(std::uint64_t connection, std::int64_t listen_id) {
  std::lock_guard lock(mutex_);
  if (auto found = connections_.find(connection); found != connections_.end()) {
    found->second.listening.erase(listen_id);
  }
}

void LiveSocketHandler::onClose(const std::shared_ptr<platform::WebSocketConnection>& connection) {
  {
    std::lock_guard lock(mutex_);
    connections_.erase(connection->id());
  }
  hub_.disconnect(connection->id());
}

}  // namespace quillmere::live
