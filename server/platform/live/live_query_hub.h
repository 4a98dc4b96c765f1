// LiveQueryHub: keeps every listener's result current. A listener follows a
// document or a query for one connection; it gets its full result at once
// and then, after each commit that touches it, the changes as the client
// applies them (see result_diff.h).
//
// All listener state lives on the hub's one worker thread. The store's change
// feed only queues each commit there, and listens are queued the same way, so
// a listener's first result and the commits after it are handled in one
// order: nothing committed after the first result is missed, and nothing is
// delivered twice (results are recomputed and diffed, never patched blindly).
//
// Thread-safety: listen, unlisten and disconnect may be called from any
// thread. Frames go out through each listener's sink on the worker thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "caller.h"
#include "platform/store/store.h"
#include "read_rules.h"

namespace quillmere::live {

using ListenTarget = std::variant<store::DocumentPath, store::Query>;
using FrameSink = std::function<void(std::string frame)>;

class LiveQueryHub {
 public:
  LiveQueryHub(store::Store& store, const ReadRules& rules);
  ~LiveQueryHub();
  LiveQueryHub(const LiveQueryHub&) = delete;
  LiveQueryHub& operator=(const LiveQueryHub&) = delete;

  // Starts a listener; its first frame is a "snapshot", or an "error" that
  // ends it (permission-denied, invalid-argument, ...). A second listen with
  // the same ids replaces the first.
  void listen(std::uint64_t connection, std::int64_t listen_id, Caller caller, ListenTarget target,
              FrameSink sink);
  void unlisten(std::uint64_t connection, std::int64_t listen_id);
  // Ends every listener of the connection.
  void disconnect(std::uint64_t connection);

  // Waits until everything queued so far has been handled (for tests and
  // orderly shutdown).
  void flush();

 private:
  using Key = std::pair<std::uint64_t, std::int64_t>;
  struct Listener {
    Caller caller;
    ListenTarget target;
    FrameSink sink;
    std::vector<store::Document> result;
  };

  void post(std::function<void()> task);
  void run();

  void start(const Key& key, Caller caller, ListenTarget target, FrameSink sink);
  void stop(const Key& key);
  void apply(const store::CommitResult& commit);
  std::optional<std::vector<store::Document>> recompute(
      Listener& listener, const std::vector<const store::DocumentChange*>& changes);
  void fail(const Key& key, std::string_view code, std::string_view message);

  store::Store& store_;
  const ReadRules& rules_;

  // Worker-thread state.
  std::map<Key, Listener> listeners_;
  std::map<std::string, std::set<Key>, std::less<>> by_collection_;  // query listeners
  std::map<std::string, std::set<Key>, std::less<>> by_document_;    // document listeners

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::thread worker_;
  store::ChangeSubscription subscription_;
};

}  // namespace quillmere::live
