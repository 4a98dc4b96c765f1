// ChangeLogTail: one process's reader of the PostgreSQL change log
// (change_log.h). A thread of its own, on a connection of its own, reads the
// commits after the last position it handed on, in position order, and hands
// each to `deliver`. It sleeps until LISTEN/NOTIFY says the log grew, poke()
// is called (a commit of this process), or its heartbeat is due; it reads by
// position whatever woke it, so a lost notification or a lost connection
// (it connects again) costs only time, never a commit.
//
// Thread-safety: poke and the destructor may be called from any thread;
// `deliver` and `missed` run on the tail's thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "change_log.h"

namespace quillmere::store::postgres {

struct ChangeLogTailOptions {
  // How often the tail records its position (and trims the log), and wakes
  // when nothing else wakes it.
  std::chrono::milliseconds heartbeat{1000};
  // A reader silent for this long no longer holds log rows back.
  std::chrono::milliseconds bound{std::chrono::minutes(10)};
  // Commits read at once.
  int batch = 256;
};

class ChangeLogTail {
 public:
  // Hands over one commit. Returns false when it needs the commit's changes
  // but was given none (a commit of `origin` that this process no longer
  // holds): the tail reads them and calls again.
  using Deliver = std::function<bool(LoggedCommit& commit)>;
  // Commits after the tail's position were trimmed before it read them, or
  // one could not be decoded; it goes on after them.
  using Missed = std::function<void()>;

  // Starts reading after `position`. `origin` names this process's commits.
  ChangeLogTail(std::string conninfo, std::string origin, std::int64_t position,
                ChangeLogTailOptions options, Deliver deliver, Missed missed);
  ~ChangeLogTail();
  ChangeLogTail(const ChangeLogTail&) = delete;
  ChangeLogTail& operator=(const ChangeLogTail&) = delete;

  // A commit was just made: read now rather than wait for the notification.
  void poke();

  // Ends the tail's connection as if the network had dropped it (tests).
  void dropConnection();

 private:
  void run();
  // One connected session: returns when stopping, throws when the
  // connection fails.
  void follow(Connection& connection);
  // Waits for a notification, a poke or `until`.
  void wait(Connection& connection, std::chrono::steady_clock::time_point until);
  void handOn(Connection& connection, LoggedCommit& commit);
  void pause(std::chrono::milliseconds how_long);

  std::string conninfo_;
  std::string origin_;
  std::int64_t position_;  // tail thread only
  ChangeLogTailOptions options_;
  Deliver deliver_;
  Missed missed_;

  int wake_fd_ = -1;  // an eventfd: poke() and the destructor write to it
  std::atomic<bool> stopping_{false};
  std::atomic<bool> drop_{false};
  std::thread thread_;
};

}  // namespace quillmere::store::postgres
