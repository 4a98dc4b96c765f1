#include "live_query_hub.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "live_frames.h"
#include "platform/store/store_error.h"
#include "result_diff.h"

namespace quillmere::live {

LiveQueryHub::LiveQueryHub(store::Store& store, const ReadRules& rules)
    : store_(store), rules_(rules) {
  worker_ = std::thread([this] { run(); });
  // The copy is needed: the commit result belongs to the committing thread.
  subscription_ = store_.subscribe(
      [this](const store::CommitResult& commit) { post([this, commit] { apply(commit); }); });
}

LiveQueryHub::~LiveQueryHub() {
  subscription_.reset();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void LiveQueryHub::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void LiveQueryHub::run() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    try {
      task();
    } catch (const std::exception& error) {
      spdlog::error("live queries: {}", error.what());
    }
  }
}

void LiveQueryHub::flush() {
  std::mutex done_mutex;
  std::condition_variable done_signal;
  bool done = false;
  post([&] {
    std::lock_guard lock(done_mutex);
    done = true;
    done_signal.notify_all();
  });
  std::unique_lock lock(done_mutex);
  done_signal.wait(lock, [&] { return done || stopping_; });
}

void LiveQueryHub::listen(std::uint64_t connection, std::int64_t listen_id, Caller caller,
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
    auto first = listeners_.lower_bound({connection, INT64_MIN});
    std::vector<Key> keys;
    for (auto it = first; it != listeners_.end() && it->first.first == connection; ++it) {
      keys.push_back(it->first);
    }
    for (const auto& key : keys) stop(key);
  });
}

void LiveQueryHub::start(const Key& key, Caller caller, ListenTarget target, FrameSink sink) {
  stop(key);
  Listener listener{std::move(caller), std::move(target), std::move(sink), {}};
  try {
    if (const auto* path = std::get_if<store::DocumentPath>(&listener.target)) {
      auto document = store_.get(*path);
      if (document && !rules_.canRead(listener.caller, *document, store_)) {
        listener.sink(
            errorFrame(key.second, "permission-denied", "Missing or insufficient permissions."));
        return;
      }
      if (document) listener.result.push_back(std::move(*document));
      by_document_[path->str()].insert(key);
    } else {
      const auto& query = std::get<store::Query>(listener.target);
      store::validateQuery(query);
      if (!rules_.canQuery(listener.caller, query, store_)) {
        listener.sink(
            errorFrame(key.second, "permission-denied", "Missing or insufficient permissions."));
        return;
      }
      listener.result = store_.query(query);
      by_collection_[query.collection.str()].insert(key);
    }
  } catch (const store::StoreError& error) {
    listener.sink(errorFrame(key.second, error.codeName(), error.what()));
    return;
  }
  listener.sink(snapshotFrame(key.second, listener.result, rules_, listener.caller));
  listeners_.emplace(key, std::move(listener));
}

void LiveQueryHub::stop(const Key& key) {
  auto found = listeners_.find(key);
  if (found == listeners_.end()) return;
  auto unindex = [&](auto& index, const std::string& path) {
    auto entry = index.find(path);
    if (entry == index.end()) return;
    entry->second.erase(key);
    if (entry->second.empty()) index.erase(entry);
  };
  if (const auto* path = std::get_if<store::DocumentPath>(&found->second.target)) {
    unindex(by_document_, path->str());
  } else {
    unindex(by_collection_, std::get<store::Query>(found->second.target).collection.str());
  }
  listeners_.erase(found);
}

void LiveQueryHub::fail(const Key& key, std::string_view code, std::string_view message) {
  auto found = listeners_.find(key);
  if (found == listeners_.end()) return;
  found->second.sink(errorFrame(key.second, code, message));
  stop(key);
}

void LiveQueryHub::apply(const store::CommitResult& commit) {
  // Which listeners this commit touches, with the changes each must see.
  std::map<Key, std::vector<const store::DocumentChange*>> touched;
  for (const auto& change : commit.changes) {
    if (auto found = by_document_.find(change.path.str()); found != by_document_.end()) {
      for (const auto& key : found->second) touched[key].push_back(&change);
    }
    const auto& parent = change.path.parent().str();
    if (auto found = by_collection_.find(parent); found != by_collection_.end()) {
      for (const auto& key : found->second) touched[key].push_back(&change);
    }
  }

  for (const auto& [key, changes] : touched) {
    auto found = listeners_.find(key);
    if (found == listeners_.end()) continue;
    auto& listener = found->second;
    std::optional<std::vector<store::Document>> next;
    try {
      next = recompute(listener, changes);
    } catch (const store::StoreError& error) {
      fail(key, error.codeName(), error.what());
      continue;
    }
    if (!next) continue;  // recompute failed the listener
    auto diff = diffResults(listener.result, *next);
    if (!diff.empty()) listener.sink(changesFrame(key.second, diff, rules_, listener.caller));
    listener.result = std::move(*next);
  }
}

std::optional<std::vector<store::Document>> LiveQueryHub::recompute(
    Listener& listener, const std::vector<const store::DocumentChange*>& changes) {
  const store::DocumentChange& last = *changes.back();
  if (std::holds_alternative<store::DocumentPath>(listener.target)) {
    if (!last.after) return std::vector<store::Document>{};
    if (!rules_.canRead(listener.caller, *last.after, store_)) {
      // The document left what the caller may see: the listener ends.
      throw store::StoreError(store::ErrorCode::kPermissionDenied,
                              "Missing or insufficient permissions.");
    }
    return std::vector<store::Document>{*last.after};
  }

  const auto& query = std::get<store::Query>(listener.target);
  const bool was_full =
      query.limit && static_cast<std::int64_t>(listener.result.size()) >= *query.limit;
  std::vector<store::Document> candidates = listener.result;
  bool window_lost_a_document = false;
  for (const auto* change : changes) {
    auto previous = std::find_if(candidates.begin(), candidates.end(),
                                 [&](const auto& d) { return d.path.str() == change->path.str(); });
    if (previous != candidates.end()) {
      candidates.erase(previous);
      window_lost_a_document = true;
    }
    if (change->after && store::matches(query, *change->after))
      candidates.push_back(*change->after);
  }
  // A full window that lost or moved a document may now need one the hub has
  // never seen: only the store knows which comes next.
  if (was_full && window_lost_a_document) return store_.query(query);
  return store::evaluateQuery(query, std::move(candidates));
}

}  // namespace quillmere::live
