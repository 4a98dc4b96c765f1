/*
 * Turns store commits into Sessions notices delivered on its own worker thread. The subscription
 * callback queues ("", uid) when a profile's administrator standing differs before and after a
 * change. It queues (digest, uid) when a session record was removed while other processes share
 * the store. run pops each entry and calls standingChanged or endedElsewhere with the lock
 * released, so the callback can keep queuing meanwhile.
 */
#include "session_endings.h"

#include "auth_collections.h"
#include "platform/api/caller_profile.h"

namespace quillmere::auth {

SessionEndings::SessionEndings(store::Store& store, Sessions& sessions, bool other_processes)
    : sessions_(sessions) {
  worker_ = std::thread([this] { run(); });
  subscription_ = store.subscribe([this, other_processes](const store::CommitResult& commit) {
    std::lock_guard lock(mutex_);
    for (const auto& change : commit.changes) {
      if (auto uid = api::profileOwner(change.path)) {
        auto admin = [](const std::optional<store::Document>& profile) {
          return api::adminByProfile(profile ? &*profile : nullptr);
        };
        if (admin(change.before) != admin(change.after)) ended_.emplace_back("", *uid);
        continue;
      }
      if (!other_processes) continue;
      // Only a removal counts: the record existed before the change, is gone after it, and lives
      // in the sessions collection.
      if (!change.before || change.after || change.path.parent().str() != kSessions) continue;
      const auto* uid = change.before->data.find("uid");
      if (!uid || uid->type() != store::Value::Type::kString) continue;
      ended_.emplace_back(std::string(change.path.id()), uid->string());
    }
    if (!ended_.empty()) wake_.notify_one();
  });
}

SessionEndings::~SessionEndings() {
  // The subscription is dropped first so that no callback queues work after the worker stops.
  // Entries still queued are discarded.
  subscription_.reset();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void SessionEndings::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || !ended_.empty(); });
    if (stopping_) return;
    auto [digest, uid] = std::move(ended_.front());
    ended_.pop_front();
    lock.unlock();
    if (digest.empty()) {
      sessions_.standingChanged(uid);
    } else {
      sessions_.endedElsewhere(digest, uid);
    }
    lock.lock();
  }
}

}  // namespace quillmere::auth
