// SessionEndings: sessions ended by another server process sharing the
// store. Such a process removes the session's record; the removal reaches
// this process through the store's change feed (on PostgreSQL, the shared
// change log), and this object then drops the session from this process's
// cache and tells the ended listener (which signs the account's live
// connections out), as a sign-out here does directly.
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
  SessionEndings(store::Store& store, Sessions& sessions);
  ~SessionEndings();
  SessionEndings(const SessionEndings&) = delete;
  SessionEndings& operator=(const SessionEndings&) = delete;

 private:
  void run();

  Sessions& sessions_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<std::string, std::string>> ended_;  // digest, uid
  bool stopping_ = false;
  std::thread worker_;
  store::ChangeSubscription subscription_;
};

}  // namespace quillmere::auth
