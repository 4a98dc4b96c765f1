/*
 * Implements the WebSocket handler. onOpen admits a connection against the server, address and
 * account limits and resolves its upgrade token. onMessage decodes each frame, turns "auth",
 * "listen" and "unlisten" into authenticate() and hub calls, and answers any StoreError with an
 * error frame. mutex_ guards connections_, per_address_, per_account_ and sessions_ended_, but
 * tokens are resolved outside it, so authenticate() and accountChanged() look the connection up
 * again after resolving. onClose drops the connection from every count, then ends its listeners in
 * the hub.
 */
#include "live_socket.h"

#include <utility>
#include <vector>

#include "live_frames.h"
#include "platform/store/store_error.h"
#include "platform/store/value_json.h"

namespace quillmere::live {
namespace {

// Used both by onOpen and by the "auth" frame when authenticate() turns down one more connection
// for the account.
constexpr std::string_view kTooManyForAccount =
    "Too many live connections for this account. Close some windows and try again.";

using store::ErrorCode;
using store::StoreError;

// Throws invalid-argument when "id" is absent or not an integer, for instance the string "7".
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
  // Exactly one of the two must be present: both present or both absent compare equal and are
  // refused.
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

// A function-local static, built once on first use, so the default constructor argument refers to
// a policy that outlives every handler.
const platform::ClientAddressPolicy& LiveSocketHandler::defaultClients() {
  static const platform::ClientAddressPolicy clients;
  return clients;
}

// The error frame has no id. Callers first keep the connection out of connections_ (or drop it),
// so frames that arrive before the close are ignored.
void LiveSocketHandler::refuse(const std::shared_ptr<platform::WebSocketConnection>& connection,
                               std::string_view message) {
  connection->send(errorFrame(std::nullopt, "resource-exhausted", message));
  connection->close();
}

void LiveSocketHandler::onOpen(const std::shared_ptr<platform::WebSocketConnection>& connection,
                               const platform::HttpRequest& upgrade) {
  auto address = clients_.keyOf(upgrade);
  // Stays empty when the connection is admitted, and is set to the message shown to the client
  // otherwise.
  std::string_view refusal;
  {
    std::lock_guard lock(mutex_);
    if (connections_.size() >= limits_.max_connections) {
      refusal = "The server has too many live connections right now. Please try again later.";
    } else if (per_address_[address] >= limits_.connections_per_address) {
      refusal = "Too many live connections from this address. Close some windows and try again.";
    } else {
      auto& state = connections_[connection->id()];
      state.socket = connection;
      state.address = address;
      ++per_address_[address];
    }
    // Either lookup of an address with no open connection creates a zero entry; erasing it keeps
    // per_address_ to addresses that hold connections.
    if (per_address_[address] == 0) per_address_.erase(address);
  }
  // A refused connection is never in connections_: its frames are ignored
  // until it closes.
  if (!refusal.empty()) return refuse(connection, refusal);
  // A refusal here has already removed the connection's state in authenticate(), so refuse() only
  // notifies and closes.
  if (!authenticate(connection->id(), std::string(api::bearerToken(upgrade)))) {
    refuse(connection, kTooManyForAccount);
  }
}

// The address count is decremented and erased at zero before the state is erased, since `found` is
// invalid afterwards.
void LiveSocketHandler::forgetConnection(std::map<std::uint64_t, ConnectionState>::iterator found) {
  unlinkAccount(found->first, found->second.caller.uid);
  if (auto count = per_address_.find(found->second.address);
      count != per_address_.end() && --count->second == 0) {
    per_address_.erase(count);
  }
  connections_.erase(found);
}

// Signed-out callers have an empty uid and are never in per_account_.
void LiveSocketHandler::unlinkAccount(std::uint64_t connection, const std::string& uid) {
  if (uid.empty()) return;
  auto found = per_account_.find(uid);
  if (found == per_account_.end()) return;
  found->second.erase(connection);
  if (found->second.empty()) per_account_.erase(found);
}

// Sums each connection's listening set: two connections with 3 and 4 listen ids give 7.
std::size_t LiveSocketHandler::listenersOf(const std::string& uid) const {
  std::size_t count = 0;
  if (auto found = per_account_.find(uid); found != per_account_.end()) {
    for (auto id : found->second) {
      if (auto state = connections_.find(id); state != connections_.end()) {
        count += state->second.listening.size();
      }
    }
  }
  return count;
}

// Snapshots sessions_ended_, resolves the token without the lock (it may read the store), then
// retakes the lock and retries if accountChanged() ran in between.
bool LiveSocketHandler::authenticate(std::uint64_t connection, std::string token) {
  for (;;) {
    std::uint64_t seen = 0;
    {
      std::lock_guard lock(mutex_);
      seen = sessions_ended_;
    }
    auto caller = callers_.fromToken(token);
    std::lock_guard lock(mutex_);
    // A session that ended while the token was resolved may be this one, and
    // accountChanged() did not see it on this connection yet: resolve again.
    if (seen != sessions_ended_) continue;
    auto found = connections_.find(connection);
    if (found == connections_.end()) return true;  // refused or closed meanwhile
    auto& state = found->second;
    // Only a move to a different, non-empty uid takes an account slot. With a limit of 3 and the
    // account already holding 3 connections, it is refused. Authenticating again as the same uid
    // takes no new slot.
    if (caller.uid != state.caller.uid && !caller.uid.empty()) {
      auto& mine = per_account_[caller.uid];
      if (mine.size() >= limits_.connections_per_account) {
        // Refused: from now on its frames are ignored until it closes.
        if (mine.empty()) per_account_.erase(caller.uid);
        forgetConnection(found);
        return false;
      }
      mine.insert(connection);
    }
    // After signing out or switching accounts, the old account's set no longer counts this
    // connection.
    if (caller.uid != state.caller.uid) unlinkAccount(connection, state.caller.uid);
    state.token = std::move(token);
    state.caller = std::move(caller);
    return true;
  }
}

void LiveSocketHandler::accountChanged(const std::string& uid) {
  // Tokens are copied under the lock so they can be resolved after it is released.
  std::vector<std::pair<std::uint64_t, std::string>> signed_in;  // connection, token
  {
    std::lock_guard lock(mutex_);
    // Raised before resolving, so an authenticate() resolving at the same time retries and
    // resolves again.
    ++sessions_ended_;
    for (const auto& [id, state] : connections_) {
      if (state.caller.uid == uid) signed_in.emplace_back(id, state.token);
    }
  }
  // Resolved without the lock: the resolver reads the store and may itself
  // report ended sessions.
  for (auto& [id, token] : signed_in) {
    auto caller = callers_.fromToken(token);
    std::lock_guard lock(mutex_);
    auto found = connections_.find(id);
    // Comparing the token and the uid skips a connection that authenticated again after the
    // snapshot.
    if (found == connections_.end() || found->second.token != token ||
        found->second.caller.uid != uid) {
      continue;  // closed or signed in again meanwhile
    }
    auto& held = found->second.caller;
    const bool signed_out = caller.uid != uid;
    // Another session of the account, still live and unchanged.
    if (!signed_out && caller.admin == held.admin && caller.guest == held.guest) continue;
    if (signed_out) {
      unlinkAccount(id, uid);
      // The connection moves to whatever account the token now resolves to, if any.
      if (!caller.uid.empty()) per_account_[caller.uid].insert(id);
    }
    held = caller;
    // Under the lock, so that no listen of the old caller is queued after it.
    // The notice follows the listeners' own frames, which say what still holds.
    std::function<void()> notice;
    if (signed_out) {
      notice = [socket = found->second.socket] {
        if (auto live = socket.lock()) live->send(R"({"t":"signedOut"})");
      };
    }
    hub_.reauthorize(id, std::move(caller), std::move(notice));
  }
}

void LiveSocketHandler::onMessage(const std::shared_ptr<platform::WebSocketConnection>& connection,
                                  std::string_view text) {
  // Stays empty until a listen or unlisten frame's id parses, so earlier errors are sent without
  // an id.
  std::optional<std::int64_t> id;
  try {
    auto frame = store::decodeJson(text);
    const auto* type = frame.isMap() ? frame.find("t") : nullptr;
    if (!type || !type->isString()) {
      throw StoreError(ErrorCode::kInvalidArgument, "A frame is an object with a type \"t\".");
    }
    const auto& name = type->string();
    // Answered without taking the lock or touching connection state.
    if (name == "ping") return connection->send(pongFrame());
    if (name == "auth") {
      const auto* token = frame.find("token");
      if (!token || !token->isString()) {
        throw StoreError(ErrorCode::kInvalidArgument, "An auth frame carries a \"token\".");
      }
      // A false result has already forgotten the connection, so only the refusal frame and close
      // remain.
      if (!authenticate(connection->id(), token->string())) refuse(connection, kTooManyForAccount);
      return;
    }
    if (name == "listen") {
      id = frameId(frame);
      auto target = parseTarget(frame);
      std::lock_guard lock(mutex_);
      auto found = connections_.find(connection->id());
      if (found == connections_.end()) return;  // refused, closing
      auto& state = found->second;
      // A listen that reuses an id replaces the hub listener and is not counted again against
      // either limit.
      if (!state.listening.contains(*id)) {
        if (state.listening.size() >= limits_.listeners_per_connection) {
          throw StoreError(ErrorCode::kResourceExhausted, "Too many listeners on one connection.");
        }
        if (!state.caller.uid.empty() &&
            listenersOf(state.caller.uid) >= limits_.listeners_per_account) {
          throw StoreError(ErrorCode::kResourceExhausted,
                           "Too many live listeners for this account. Close some windows and "
                           "try again.");
        }
      }
      state.listening.insert(*id);
      // An "error" frame ends the listener in the hub, so it stops counting
      // against the connection's limit. The handler outlives the hub's
      // deliveries: the backend stops the hub before it drops its routes.
      // Queued under the lock, in order with accountChanged()'s reauthorize.
      std::weak_ptr<platform::WebSocketConnection> weak = connection;
      hub_.listen(connection->id(), *id, state.caller, std::move(target),
                  [this, weak, connection_id = connection->id(), listen_id = *id](std::string out) {
                    // Runs on the hub's worker thread. forget() takes mutex_, freeing the id's
                    // slot before the frame is sent. An error frame is recognized by its prefix.
                    if (out.starts_with(R"({"t":"error")")) forget(connection_id, listen_id);
                    if (auto live = weak.lock()) live->send(std::move(out));
                  });
      return;
    }
    if (name == "unlisten") {
      id = frameId(frame);
      // The local count is freed first; forget() ignores an id that is not listening.
      forget(connection->id(), *id);
      hub_.unlisten(connection->id(), *id);
      return;
    }
    throw StoreError(ErrorCode::kInvalidArgument, "Unknown frame type \"" + name + "\".");
  } catch (const StoreError& error) {
    // The code name and message come from the error, with the listen id only if it was parsed.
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
    // A refused connection is no longer in connections_, so nothing is counted twice.
    if (auto found = connections_.find(connection->id()); found != connections_.end()) {
      forgetConnection(found);
    }
  }
  // Called after the lock is released, and for every closing connection whether or not it was
  // admitted.
  hub_.disconnect(connection->id());
}

}  // namespace quillmere::live
