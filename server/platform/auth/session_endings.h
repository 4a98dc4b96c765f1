// SessionEndings: sessions ended by another server process sharing the
// store. Such a process removes the session's record; the removal reaches
// this process through the store's change feed (on PostgreSQL, the shared
// change log), and this object then drops the session from this process's
// cache and tells the ended listener (which signs the account's live
// connections out), as a sign-out here does directly.
//
// It also watches every account's standing: a commit that makes or unmakes
// an administrator (api::adminByProfile), in this process or another, goes
// to Sessions::standingChanged, so that cached callers and the live
// connections' callers are resolved again.
//
// The notices go out on a thread of its own: the listener resolves tokens
// again, which may write to the store, and change sinks must not.
//
// Thread-safety: constructed and destroyed by one thread; the rest is
// internal.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/store/store.h"
#include "sessions.h"

namespace quillmere::auth {

class SessionEndings {
 public:
  // `other_processes`: whether other server processes share the store, so
  // that session removals arriving through the feed are theirs.
  SessionEndings(store::Store& store, Sessions& sessions, bool other_processes);
  ~SessionEndings();
  SessionEndings(const SessionEndings&) = delete;
  SessionEndings& operator=(const SessionEndings&) = delete;

 private:
  void run();

  Sessions& sessions_;
  std::mutex mutex_;
  std::condition_variable wake_;
  // (digest, uid) of a session ended elsewhere; ("", uid) for a change of standing.
  std::deque<std::pair<std::string, std::string>> ended_;
  bool stopping_ = false;
  std::thread worker_;
  store::ChangeSubscription subscription_;
};

}  // namespace quillmere::auth
