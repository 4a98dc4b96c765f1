/*
 * Keeps a feed's subscribers as shared entries under one recursive mutex and hands each commit to
 * the entries still active. A subscription handle holds only a weak reference to the feed plus its
 * entry id, so dropping the handle removes the entry, and a feed already gone is simply skipped.
 */
#include "change_feed.h"

#include <algorithm>
#include <utility>

namespace quillmere::store {

ChangeSubscription::ChangeSubscription(ChangeSubscription&& other) noexcept
    : feed_(std::move(other.feed_)), id_(std::exchange(other.id_, 0)) {}

ChangeSubscription& ChangeSubscription::operator=(ChangeSubscription&& other) noexcept {
  if (this != &other) {
    // The subscription this object held is released first; otherwise it would stay registered with
    // no handle left to remove it.
    reset();
    feed_ = std::move(other.feed_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void ChangeSubscription::reset() {
  if (auto feed = feed_.lock(); feed && id_) feed->unsubscribe(id_);
  feed_.reset();
  id_ = 0;
}

ChangeSubscription ChangeFeed::subscribe(ChangeSink sink) {
  std::lock_guard lock(mutex_);
  std::uint64_t id = next_id_++;
  entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(sink)}));
  return ChangeSubscription(weak_from_this(), id);
}

void ChangeFeed::unsubscribe(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const auto& entry) { return entry->id == id; });
  if (it == entries_.end()) return;
  (*it)->active = false;
  // Clearing active, just above, matters to a delivery already under way on this thread: it walks
  // its own copy of the list, which still holds this entry, and skips it.
  entries_.erase(it);
}

void ChangeFeed::deliver(const CommitResult& result) noexcept {
  std::lock_guard lock(mutex_);
  auto entries = entries_;  // a sink may change the list while we go through it
  for (const auto& entry : entries) {
    if (entry->active) entry->sink(result);
  }
}

}  // namespace quillmere::store
