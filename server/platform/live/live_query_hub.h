// LiveQueryHub: keeps every listener's result current. A listener follows a
// document or a query for one connection; it gets its full result at once
// and then, after each commit that touches it, the changes as the client
// applies them (see result_diff.h).
//
// Listeners of the same target that see the same documents share one feed:
// its result is kept, recomputed and diffed once per commit, and one frame
// body serves all of them, so a popular query costs little more per listener
// than the frame it is sent.
//
// All listener state lives on the hub's one worker thread. The store's change
// feed only queues each commit there, and listens are queued the same way, so
// a listener's first result and the commits after it are handled in one
// order: nothing committed after the first result is missed, and nothing is
// delivered twice (results are recomputed and diffed, never patched blindly).
//
// What a feed may hold is bounded (LiveLimits): a result past the limit for
// one listener ends its listeners with "resource-exhausted", and a new result
// that would take the hub past its total, or an account's listeners past
// theirs, is refused the same way.
//
// A listener keeps the caller it started with, except for the administrator
// flag: a commit that changes an account's profile standing (api::
// adminByProfile) updates it on that account's listeners before their access
// is checked again, so one allowed only to an administrator ends with the
// commit that demotes it.
//
// Thread-safety: listen, unlisten and disconnect may be called from any
// thread. Frames go out through each listener's sink on the worker thread.
#pragma once

#include <atomic>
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
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "live_limits.h"
#include "platform/api/caller.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "read_rules.h"

namespace quillmere::live {

using ListenTarget = std::variant<store::DocumentPath, store::Query>;
using FrameSink = std::function<void(std::string frame)>;

class LiveQueryHub {
 public:
  LiveQueryHub(store::Store& store, const ReadRules& rules, LiveLimits limits = {});
  ~LiveQueryHub();
  LiveQueryHub(const LiveQueryHub&) = delete;
  LiveQueryHub& operator=(const LiveQueryHub&) = delete;

  // Starts a listener; its first frame is a "snapshot", or an "error" that
  // ends it (permission-denied, invalid-argument, ...). A second listen with
  // the same ids replaces the first.
  void listen(std::uint64_t connection, std::int64_t listen_id, api::Caller caller,
              ListenTarget target, FrameSink sink);
  void unlisten(std::uint64_t connection, std::int64_t listen_id);
  // Ends every listener of the connection.
  void disconnect(std::uint64_t connection);
  // The connection's caller changed (its session ended): each of its
  // listeners starts again as `caller` — an "error" frame ends those it may
  // not follow, the others get a fresh "snapshot" as it sees them. `after`
  // runs on the hub's thread once those frames are handed to their sinks.
  void reauthorize(std::uint64_t connection, api::Caller caller, std::function<void()> after = {});

  // Waits until everything queued so far has been handled (for tests and
  // orderly shutdown).
  void flush();

  // Listeners running now, over every connection.
  std::size_t listenerCount() const;
  // About how many bytes the results kept for listeners take (result_size.h).
  std::size_t resultBytes() const;

 private:
  using Key = std::pair<std::uint64_t, std::int64_t>;  // connection, listen id
  struct Subscriber {
    api::Caller caller;
    FrameSink sink;
  };
  struct Feed {
    std::string key;  // in feeds_
    ListenTarget target;
    std::vector<store::Document> result;
    std::map<Key, Subscriber> subscribers;
    std::size_t bytes = 0;  // resultBytes(result)
  };

  // False when the hub is stopping and the task was dropped.
  bool post(std::function<void()> task);
  void run();

  std::vector<Key> listenersOf(std::uint64_t connection) const;
  void start(const Key& key, api::Caller caller, ListenTarget target, FrameSink sink);
  void stop(const Key& key);
  void apply(const store::CommitResult& commit);
  // Ends, with "permission-denied", every listener whose caller may no longer
  // follow its target (after a commit that changed what access depends on).
  void recheckAccess();
  // Commits were lost to the store (store::CommitResult::missed): every feed
  // is read again and its followers get the difference.
  void resync();
  // Brings the feed up to date with `changes`, or, without changes, by
  // reading it again.
  void update(Feed& feed, const std::vector<const store::DocumentChange*>& changes);
  // The target's current result, read from the store. A query reads at most
  // one document past the per-listener limit: enough to tell it is too large.
  std::vector<store::Document> read(const ListenTarget& target);
  std::vector<store::Document> readQuery(store::Query query);
  // Throws StoreError(resource-exhausted) when a result is past the
  // per-listener limits.
  void checkResultSize(const std::vector<store::Document>& result, std::size_t bytes) const;
  // Ends every listener of the feed with the error.
  void endAll(Feed& feed, const store::StoreError& error);
  // Ends one listener of the feed with an "error" frame.
  void end(Feed& feed, Key key, std::string_view code, std::string_view message);
  // Adds and drops a listener's entries in feed_of_ and account_feeds_ (not
  // the feed's subscribers).
  void link(const Key& key, const std::string& feed_key, const std::string& uid);
  void unlink(const Key& key, const std::string& feed_key, const std::string& uid);
  // The bytes of the feeds the account's listeners keep, each feed once.
  std::size_t accountBytes(const std::string& uid) const;
  // Sets the administrator flag of the listeners of each account whose
  // profile the commit made or unmade an administrator.
  void refreshAdminFlags(const store::CommitResult& commit);
  // Ends, with "resource-exhausted", the signed-in followers of the feed for
  // whom a result of `next_bytes` would take their account past its limit.
  void enforceAccountLimit(Feed& feed, std::size_t next_bytes);
  std::vector<store::Document> recompute(const Feed& feed,
                                         const std::vector<const store::DocumentChange*>& changes);
  // Whether the caller may follow the target; sends the error frame if not.
  bool admit(const Key& key, const api::Caller& caller, const ListenTarget& target,
             const FrameSink& sink);
  std::string feedKey(const api::Caller& caller, const ListenTarget& target) const;
  Feed& openFeed(const std::string& feed_key, const ListenTarget& target);
  void closeFeedIfUnused(const std::string& feed_key);

  store::Store& store_;
  const ReadRules& rules_;
  const LiveLimits limits_;

  // Worker-thread state. Feeds are keyed by target (and by caller where the
  // collection hides fields from some callers); std::map keeps them in place.
  std::map<std::string, Feed> feeds_;
  std::map<Key, std::string> feed_of_;                                 // listener -> feed
  std::map<std::string, std::set<Feed*>, std::less<>> by_collection_;  // query feeds
  std::map<std::string, std::set<Feed*>, std::less<>> by_document_;    // document feeds
  // Signed-in account -> the feeds its listeners follow -> how many of them.
  std::map<std::string, std::map<std::string, std::size_t>, std::less<>> account_feeds_;

  std::size_t total_bytes_ = 0;                 // the feeds' bytes together
  std::atomic<std::size_t> listener_count_{0};  // feed_of_'s size after each task
  std::atomic<std::size_t> result_bytes_{0};    // total_bytes_ after each task

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::thread worker_;
  store::ChangeSubscription subscription_;
};

}  // namespace quillmere::live
