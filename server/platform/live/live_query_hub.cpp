/*
 * Keeps live document and query results current for many listeners, doing all its bookkeeping on
 * one worker thread fed by a task queue. The public calls and each store commit only post tasks,
 * so feeds_, feed_of_, account_feeds_ and both indexes are touched by the worker alone. Listeners
 * whose caller and target give the same feedKey share one Feed. The by_document_ and
 * by_collection_ indexes map a commit's changes to the feeds they touch, and update() diffs each
 * touched feed and sends change frames. Limits on result size, total bytes and per-account bytes
 * refuse or end listeners with error frames.
 */
#include "live_query_hub.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "live_frames.h"
#include "platform/api/caller_profile.h"
#include "platform/store/index_policy.h"
#include "platform/store/store_error.h"
#include "result_diff.h"
#include "result_size.h"

namespace quillmere::live {

LiveQueryHub::LiveQueryHub(store::Store& store, const ReadRules& rules, LiveLimits limits)
    : store_(store), rules_(rules), limits_(limits) {
  worker_ = std::thread([this] { run(); });
  // The copy is needed: the commit result belongs to the committing thread.
  subscription_ = store_.subscribe(
      [this](const store::CommitResult& commit) { post([this, commit] { apply(commit); }); });
}

LiveQueryHub::~LiveQueryHub() {
  // Unsubscribing first stops new commit tasks. Setting stopping_ then refuses any further post,
  // and the worker drains what is already queued before it returns, so join waits for every queued
  // task.
  subscription_.reset();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

// Once stopping_ is set the task is dropped and false is returned; flush() relies on this so that
// it does not wait forever.
bool LiveQueryHub::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
  return true;
}

void LiveQueryHub::run() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // The worker wakes for a task or for stopping. Tasks still queued at stop run first, and the
      // loop exits only when the queue is empty.
      if (queue_.empty()) return;  // stopping, and nothing left
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    // A task's exception is logged and the loop goes on. start() and update() catch StoreError
    // themselves, so other failures end up here.
    try {
      task();
    } catch (const std::exception& error) {
      spdlog::error("live: {}", error.what());
    }
    // The atomics are refreshed after each task, so listenerCount() and resultBytes() can be read
    // from any thread without the lock. They show the state as of the last finished task.
    listener_count_.store(feed_of_.size(), std::memory_order_relaxed);
    result_bytes_.store(total_bytes_, std::memory_order_relaxed);
  }
}

std::size_t LiveQueryHub::listenerCount() const {
  return listener_count_.load(std::memory_order_relaxed);
}

std::size_t LiveQueryHub::resultBytes() const {
  return result_bytes_.load(std::memory_order_relaxed);
}

// Blocks until every task posted before this one has run, since the queue runs in order on one
// thread. Calling it from the worker itself would wait on its own task and never return.
void LiveQueryHub::flush() {
  std::mutex done_mutex;
  std::condition_variable done_signal;
  bool done = false;
  bool queued = post([&] {
    std::lock_guard lock(done_mutex);
    done = true;
    done_signal.notify_all();
  });
  if (!queued) return;  // stopping: nothing more will run
  std::unique_lock lock(done_mutex);
  done_signal.wait(lock, [&] { return done; });
}

// The Key pairs the connection with the listen id. Listening again under the same key replaces the
// old listener, because start() stops it first.
void LiveQueryHub::listen(std::uint64_t connection, std::int64_t listen_id, api::Caller caller,
                          ListenTarget target, FrameSink sink) {
  post([this, key = Key{connection, listen_id}, caller = std::move(caller),
        target = std::move(target), sink = std::move(sink)]() mutable {
    start(key, std::move(caller), std::move(target), std::move(sink));
  });
}

void LiveQueryHub::unlisten(std::uint64_t connection, std::int64_t listen_id) {
  post([this, key = Key{connection, listen_id}] { stop(key); });
}

void LiveQueryHub::disconnect(std::uint64_t connection) {
  post([this, connection] {
    for (const auto& key : listenersOf(connection)) stop(key);
  });
}

// Restarts each of the connection's listeners with the new caller. This runs admission again and
// sends a fresh snapshot or an error frame. A refused listener stays stopped, and after runs on
// the worker once all of them are done.
void LiveQueryHub::reauthorize(std::uint64_t connection, api::Caller caller,
                               std::function<void()> after) {
  post([this, connection, caller = std::move(caller), after = std::move(after)] {
    for (const auto& key : listenersOf(connection)) {
      auto& feed = feeds_.at(feed_of_.at(key));
      // Copies: start() stops the listener first, which may close its feed.
      auto target = feed.target;
      auto sink = feed.subscribers.at(key).sink;
      start(key, caller, std::move(target), std::move(sink));
    }
    if (after) after();
  });
}

// Keys are ordered by connection first, so lower_bound at the smallest listen id finds the
// connection's first key and the scan stops at the next connection. Callers get a copy, so stop()
// may erase from feed_of_ while they loop over it.
std::vector<LiveQueryHub::Key> LiveQueryHub::listenersOf(std::uint64_t connection) const {
  std::vector<Key> keys;
  for (auto it = feed_of_.lower_bound({connection, INT64_MIN});
       it != feed_of_.end() && it->first.first == connection; ++it) {
    keys.push_back(it->first);
  }
  return keys;
}

namespace {

const char* const kDenied = "Missing or insufficient permissions.";

}  // namespace

// Throws kResourceExhausted when either the document count or the byte size is over its limit. The
// message gives the byte limit in whole MiB, e.g. 8 for the default 8u << 20.
void LiveQueryHub::checkResultSize(const std::vector<store::Document>& result,
                                   std::size_t bytes) const {
  if (result.size() > limits_.max_result_documents || bytes > limits_.max_result_bytes) {
    throw store::StoreError(store::ErrorCode::kResourceExhausted,
                            "This query's result is too large to follow live (more than " +
                                std::to_string(limits_.max_result_documents) + " documents or " +
                                std::to_string(limits_.max_result_bytes >> 20) +
                                " MiB). Narrow it with filters or a smaller limit.");
  }
}

// Each end() erases the first subscriber, so the loop takes begin() afresh until none remain. The
// emptied feed is left for the caller to close.
void LiveQueryHub::endAll(Feed& feed, const store::StoreError& error) {
  while (!feed.subscribers.empty()) {
    end(feed, feed.subscribers.begin()->first, error.codeName(), error.what());
  }
}

// Sends an error frame, then drops the listener from feed_of_, from its account's counts and from
// the feed. An unknown key does nothing, and the feed is never closed here.
void LiveQueryHub::end(Feed& feed, Key key, std::string_view code, std::string_view message) {
  auto found = feed.subscribers.find(key);
  if (found == feed.subscribers.end()) return;
  found->second.sink(errorFrame(key.second, code, message));
  unlink(key, feed.key, found->second.caller.uid);
  feed.subscribers.erase(found);
}

// account_feeds_ counts, per uid and feed key, how many of that account's listeners follow the
// feed; an empty uid is not counted.
void LiveQueryHub::link(const Key& key, const std::string& feed_key, const std::string& uid) {
  feed_of_.emplace(key, feed_key);
  if (!uid.empty()) ++account_feeds_[uid][feed_key];
}

// Decrements the count and removes emptied entries, so a uid stays in account_feeds_ only while
// one of its listeners remains.
void LiveQueryHub::unlink(const Key& key, const std::string& feed_key, const std::string& uid) {
  feed_of_.erase(key);
  auto account = account_feeds_.find(uid);
  if (account == account_feeds_.end()) return;
  auto feed = account->second.find(feed_key);
  if (feed != account->second.end() && --feed->second == 0) account->second.erase(feed);
  if (account->second.empty()) account_feeds_.erase(account);
}

// Sums the current bytes of each distinct feed the account follows, so a feed shared by several of
// its listeners counts once.
std::size_t LiveQueryHub::accountBytes(const std::string& uid) const {
  std::size_t bytes = 0;
  if (auto account = account_feeds_.find(uid); account != account_feeds_.end()) {
    for (const auto& [feed_key, listeners] : account->second) bytes += feeds_.at(feed_key).bytes;
  }
  return bytes;
}

namespace {

// Gives the limit in whole MiB: the default 64u << 20 shows as 64.
std::string accountLimitMessage(std::size_t limit) {
  return "This account is following too much live data (more than " + std::to_string(limit >> 20) +
         " MiB over all its windows). Close some views or narrow what they follow.";
}

}  // namespace

// Called before a feed takes its new result, and only growth matters. For each account among the
// followers, the feed's current bytes are swapped for next_bytes. E.g. an account at 60 MiB whose
// 10 MiB feed grows to 15 MiB reaches 65 MiB, and with the default 64 MiB limit all of that
// account's listeners on this feed end.
void LiveQueryHub::enforceAccountLimit(Feed& feed, std::size_t next_bytes) {
  if (next_bytes <= feed.bytes) return;
  std::vector<Key> over;
  std::map<std::string, bool, std::less<>> verdict;  // per account
  for (const auto& [key, subscriber] : feed.subscribers) {
    const auto& uid = subscriber.caller.uid;
    if (uid.empty()) continue;
    // verdict caches the answer per uid, so an account with several listeners on this feed is
    // summed once.
    auto [entry, fresh] = verdict.try_emplace(uid, false);
    if (fresh) {
      entry->second =
          accountBytes(uid) - feed.bytes + next_bytes > limits_.max_account_result_bytes;
    }
    if (entry->second) over.push_back(key);
  }
  // Keys are gathered before any end() call because end() erases from feed.subscribers.
  if (over.empty()) return;
  auto message = accountLimitMessage(limits_.max_account_result_bytes);
  for (const auto& key : over) end(feed, key, "resource-exhausted", message);
}

// Document targets get "d:" plus the path and queries get "q:" plus their JSON encoding, so equal
// targets share a feed and one read. For a redacted collection, the admin flag and uid are
// appended, so callers with an empty uid and the same flag still share one key.
std::string LiveQueryHub::feedKey(const api::Caller& caller, const ListenTarget& target) const {
  std::string key;
  if (const auto* path = std::get_if<store::DocumentPath>(&target)) {
    key = "d:" + path->str();
  } else {
    key = "q:" + store::encodeQueryJson(std::get<store::Query>(target));
  }
  // For a document target the redaction check uses its parent collection.
  auto collection = std::holds_alternative<store::DocumentPath>(target)
                        ? std::get<store::DocumentPath>(target).parent()
                        : std::get<store::Query>(target).collection;
  // Where callers see different fields, each caller gets a feed of their own.
  if (rules_.redacts(collection.collectionId())) {
    key += caller.admin ? "|admin|" : "|user|";
    key += caller.uid;
  }
  return key;
}

// Checks permission before any feed exists. A document listener is refused when mayHoldReadable
// rejects its collection, or when the document exists and the caller cannot read it; a missing
// document is admitted. A query is validated first, and a StoreError from that reaches start()'s
// catch. Every refusal sends a permission-denied frame and returns false.
bool LiveQueryHub::admit(const Key& key, const api::Caller& caller, const ListenTarget& target,
                         const FrameSink& sink) {
  if (const auto* path = std::get_if<store::DocumentPath>(&target)) {
    if (!rules_.mayHoldReadable(path->parent())) {
      sink(errorFrame(key.second, "permission-denied", kDenied));
      return false;
    }
    auto document = store_.get(*path);
    if (document && !rules_.canRead(caller, *document, store_)) {
      sink(errorFrame(key.second, "permission-denied", kDenied));
      return false;
    }
    return true;
  }
  const auto& query = std::get<store::Query>(target);
  store::validateQuery(query);
  if (!rules_.canQuery(caller, query, store_)) {
    sink(errorFrame(key.second, "permission-denied", kDenied));
    return false;
  }
  return true;
}

// Returns an existing feed unchanged. Otherwise it reads the target and checks the result size and
// the hub-wide budget before storing anything, so a refused feed leaves no trace. The indexes hold
// Feed pointers, so entries in feeds_ must keep their addresses while stored.
LiveQueryHub::Feed& LiveQueryHub::openFeed(const std::string& feed_key,
                                           const ListenTarget& target) {
  if (auto found = feeds_.find(feed_key); found != feeds_.end()) return found->second;
  Feed feed{feed_key, target, read(target), {}};
  feed.bytes = live::resultBytes(feed.result);
  checkResultSize(feed.result, feed.bytes);
  // E.g. with the default 256 MiB total, 250 MiB already kept and a new 8 MiB result, 258 is over
  // 256 and the listen is refused.
  if (total_bytes_ + feed.bytes > limits_.max_total_result_bytes) {
    throw store::StoreError(store::ErrorCode::kResourceExhausted,
                            "The server is following too many live results right now. "
                            "Please try again later.");
  }
  total_bytes_ += feed.bytes;
  auto& stored = feeds_.emplace(feed_key, std::move(feed)).first->second;
  if (const auto* path = std::get_if<store::DocumentPath>(&target)) {
    by_document_[path->str()].insert(&stored);
  } else {
    by_collection_[std::get<store::Query>(target).collection.str()].insert(&stored);
  }
  return stored;
}

// Closes a feed only when it has no subscribers left. Its pointer comes out of whichever index
// holds it, emptied index entries are dropped, and its bytes are subtracted from the total.
void LiveQueryHub::closeFeedIfUnused(const std::string& feed_key) {
  auto found = feeds_.find(feed_key);
  if (found == feeds_.end() || !found->second.subscribers.empty()) return;
  Feed* feed = &found->second;
  auto unindex = [&](auto& index, const std::string& path) {
    auto entry = index.find(path);
    if (entry == index.end()) return;
    entry->second.erase(feed);
    if (entry->second.empty()) index.erase(entry);
  };
  if (const auto* path = std::get_if<store::DocumentPath>(&feed->target)) {
    unindex(by_document_, path->str());
  } else {
    unindex(by_collection_, std::get<store::Query>(feed->target).collection.str());
  }
  total_bytes_ -= feed->bytes;
  feeds_.erase(found);
}

// stop() runs first, so a key holds at most one listener. The snapshot is sent before the
// subscriber is added, and since all work runs on the worker no change frame can come before it. A
// StoreError from validation, reading or a limit becomes an error frame.
void LiveQueryHub::start(const Key& key, api::Caller caller, ListenTarget target, FrameSink sink) {
  stop(key);
  try {
    if (!admit(key, caller, target, sink)) return;
    auto feed_key = feedKey(caller, target);
    auto& feed = openFeed(feed_key, target);
    if (caller.signedIn()) {
      // A feed the account already follows costs it nothing more.
      auto account = account_feeds_.find(caller.uid);
      bool follows = account != account_feeds_.end() && account->second.contains(feed_key);
      if (!follows && accountBytes(caller.uid) + feed.bytes > limits_.max_account_result_bytes) {
        // This closes the feed again only if no one else follows it, i.e. when this listen opened
        // it.
        closeFeedIfUnused(feed_key);
        sink(errorFrame(key.second, "resource-exhausted",
                        accountLimitMessage(limits_.max_account_result_bytes)));
        return;
      }
    }
    // The feed is current as of the last commit handled, like a fresh read.
    sink(snapshotFrame(key.second, feed.result, rules_, caller));
    link(key, feed_key, caller.uid);
    feed.subscribers.emplace(key, Subscriber{std::move(caller), std::move(sink)});
  } catch (const store::StoreError& error) {
    sink(errorFrame(key.second, error.codeName(), error.what()));
  }
}

// Unlinks and removes the subscriber when present, erases the key even if its feed has gone, and
// closes the feed when this was its last listener.
void LiveQueryHub::stop(const Key& key) {
  auto found = feed_of_.find(key);
  if (found == feed_of_.end()) return;
  auto feed_key = found->second;
  if (auto feed = feeds_.find(feed_key); feed != feeds_.end()) {
    if (auto subscriber = feed->second.subscribers.find(key);
        subscriber != feed->second.subscribers.end()) {
      unlink(key, feed_key, subscriber->second.caller.uid);
      feed->second.subscribers.erase(subscriber);
    }
  }
  feed_of_.erase(key);
  closeFeedIfUnused(feed_key);
}

// Only a profile change whose before and after states disagree on the admin flag matters. The new
// flag is written into that uid's listeners on every feed the account follows.
void LiveQueryHub::refreshAdminFlags(const store::CommitResult& commit) {
  for (const auto& change : commit.changes) {
    auto uid = api::profileOwner(change.path);
    if (!uid) continue;
    bool admin = api::adminByProfile(change.after ? &*change.after : nullptr);
    if (admin == api::adminByProfile(change.before ? &*change.before : nullptr)) continue;
    auto account = account_feeds_.find(*uid);
    if (account == account_feeds_.end()) continue;
    for (const auto& [feed_key, listeners] : account->second) {
      for (auto& [key, subscriber] : feeds_.at(feed_key).subscribers) {
        if (subscriber.caller.uid == *uid) subscriber.caller.admin = admin;
      }
    }
  }
}

// Checks every listener's permission again against current data and ends the refused ones; a
// StoreError from a rule check counts as a refusal. Feeds left empty close only after the scan, so
// feeds_ is not changed while it is being iterated.
void LiveQueryHub::recheckAccess() {
  std::vector<std::string> emptied;
  for (auto& [feed_key, feed] : feeds_) {
    std::vector<Key> refused;
    for (const auto& [key, subscriber] : feed.subscribers) {
      bool allowed = false;
      try {
        if (std::holds_alternative<store::DocumentPath>(feed.target)) {
          // A missing document reveals nothing; its listener waits for it.
          allowed =
              feed.result.empty() || rules_.canRead(subscriber.caller, feed.result.front(), store_);
        } else {
          allowed = rules_.canQuery(subscriber.caller, std::get<store::Query>(feed.target), store_);
        }
      } catch (const store::StoreError&) {
        allowed = false;
      }
      if (!allowed) refused.push_back(key);
    }
    for (const auto& key : refused) end(feed, key, "permission-denied", kDenied);
    if (feed.subscribers.empty()) emptied.push_back(feed_key);
  }
  for (const auto& feed_key : emptied) closeFeedIfUnused(feed_key);
}

// When commit.missed is set, the individual changes are not applied; resync() rereads every feed
// instead.
void LiveQueryHub::apply(const store::CommitResult& commit) {
  if (commit.missed) {
    resync();
    return;
  }
  // Access first: a commit that takes a caller off a team and adds a task
  // must not deliver that task to them. Such commits (joining, leaving,
  // turning private, a ban) are rare next to the writes listeners follow, so
  // checking every listener again then is cheap overall.
  if (std::ranges::any_of(commit.changes,
                          [&](const auto& change) { return rules_.changesAccess(change); })) {
    refreshAdminFlags(commit);
    recheckAccess();
  }
  // Which feeds this commit touches, with the changes each must see, in
  // commit order.
  std::map<Feed*, std::vector<const store::DocumentChange*>> touched;
  for (const auto& change : commit.changes) {
    if (auto found = by_document_.find(change.path.str()); found != by_document_.end()) {
      for (auto* feed : found->second) touched[feed].push_back(&change);
    }
    if (auto found = by_collection_.find(change.path.parent().str());
        found != by_collection_.end()) {
      for (auto* feed : found->second) touched[feed].push_back(&change);
    }
  }
  std::vector<std::string> emptied;
  for (auto& [feed, changes] : touched) {
    update(*feed, changes);
    if (feed->subscribers.empty()) emptied.push_back(feed->key);
  }
  // Emptied feeds close after the loop, because closing erases from feeds_ and the indexes while
  // touched still holds Feed pointers.
  for (const auto& feed_key : emptied) closeFeedIfUnused(feed_key);
}

// Rechecks access, then rereads every feed; passing an empty change list makes update() read the
// target afresh.
void LiveQueryHub::resync() {
  recheckAccess();
  std::vector<std::string> emptied;
  for (auto& [feed_key, feed] : feeds_) {
    update(feed, {});
    if (feed.subscribers.empty()) emptied.push_back(feed_key);
  }
  for (const auto& feed_key : emptied) closeFeedIfUnused(feed_key);
}

// Computes the next result, ending every listener if that fails or grows too large. It then ends
// refused and over-budget listeners and sends the diff to those left. The result and byte totals
// are replaced even when no listener remains, so the caller can still close the feed.
void LiveQueryHub::update(Feed& feed, const std::vector<const store::DocumentChange*>& changes) {
  std::vector<store::Document> next;
  std::size_t next_bytes = 0;
  try {
    next = changes.empty() ? read(feed.target) : recompute(feed, changes);
    next_bytes = live::resultBytes(next);
    // A result that grew too large ends its listeners rather than being
    // kept: the interface narrows what it follows or reads it once.
    checkResultSize(next, next_bytes);
  } catch (const store::StoreError& error) {
    endAll(feed, error);
    return;
  }

  // A document may leave what some followers may read (an idea turned
  // private): their listeners end; the others go on.
  if (std::holds_alternative<store::DocumentPath>(feed.target) && !next.empty()) {
    std::vector<Key> refused;
    for (const auto& [key, subscriber] : feed.subscribers) {
      if (!rules_.canRead(subscriber.caller, next.front(), store_)) refused.push_back(key);
    }
    for (const auto& key : refused) end(feed, key, "permission-denied", kDenied);
  }
  // This runs before the diff is sent, so listeners over their account budget never receive the
  // grown result.
  enforceAccountLimit(feed, next_bytes);

  auto diff = diffResults(feed.result, next);
  if (!diff.empty() && !feed.subscribers.empty()) {
    // Followers of one feed see the same fields (feedKey), so one body serves all.
    auto body = changesFrameBody(diff, rules_, feed.subscribers.begin()->second.caller);
    for (const auto& [key, subscriber] : feed.subscribers) {
      // Each frame gets its own listen id in the prefix: listen id 7 gives {"t":"changes","id":7
      // followed by the shared body.
      subscriber.sink(changesFramePrefix(key.second) + body);
    }
  }
  feed.result = std::move(next);
  total_bytes_ = total_bytes_ - feed.bytes + next_bytes;
  feed.bytes = next_bytes;
}

// A document target yields a one-element result, or an empty one when the document is absent.
std::vector<store::Document> LiveQueryHub::read(const ListenTarget& target) {
  if (const auto* path = std::get_if<store::DocumentPath>(&target)) {
    if (auto document = store_.get(*path)) return {std::move(*document)};
    return {};
  }
  return readQuery(std::get<store::Query>(target));
}

std::vector<store::Document> LiveQueryHub::readQuery(store::Query query) {
  // Reads one document past the result limit so that an over-large result shows up. With the
  // default 10000, a query with no limit or a larger one reads up to 10001 documents, and
  // checkResultSize refuses it. A smaller limit is kept.
  auto enough = static_cast<std::int64_t>(limits_.max_result_documents) + 1;
  if (!query.limit || *query.limit > enough) query.limit = enough;
  store::ClientQueryScope client;
  return store_.query(query);
}

// A document feed takes only the last change's after state, or empty when deleted. For a query,
// changed documents are removed from the old result and added back when their after state matches.
// The query is then evaluated over these candidates instead of the store.
std::vector<store::Document> LiveQueryHub::recompute(
    const Feed& feed, const std::vector<const store::DocumentChange*>& changes) {
  if (std::holds_alternative<store::DocumentPath>(feed.target)) {
    const auto& last = *changes.back();
    if (!last.after) return {};
    return {*last.after};
  }

  const auto& query = std::get<store::Query>(feed.target);
  // A full window may have documents beyond it that the hub never held. E.g. with limit 10 and 10
  // results, deleting one of them forces a fresh readQuery to fill the gap.
  const bool was_full =
      query.limit && static_cast<std::int64_t>(feed.result.size()) >= *query.limit;
  std::vector<store::Document> candidates = feed.result;
  bool window_lost_a_document = false;
  for (const auto* change : changes) {
    auto previous = std::find_if(candidates.begin(), candidates.end(),
                                 [&](const auto& d) { return d.path.str() == change->path.str(); });
    if (previous != candidates.end()) {
      candidates.erase(previous);
      // This is set for any change to a held document, modifications included, because the
      // document's new position may fall outside the window.
      window_lost_a_document = true;
    }
    if (change->after && store::matches(query, *change->after))
      candidates.push_back(*change->after);
  }
  // A full window that lost or moved a document may now need one the hub has
  // never seen: only the store knows which comes next.
  if (was_full && window_lost_a_document) return readQuery(query);
  return store::evaluateQuery(query, std::move(candidates));
}

}  // namespace quillmere::live
