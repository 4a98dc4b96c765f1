/*
 * Runs one reader thread that connects, listens for log notifications, heartbeats and reads
 * commits after its position, handing each to the deliver callback and reporting gaps to the
 * missed callback. Any failure of the session drops the connection; the thread reconnects with a
 * growing pause and resumes from the last position handed on. poke(), dropConnection() and the
 * destructor reach the thread through atomics plus an eventfd that wakes whichever wait it is in.
 */
#include "change_log_tail.h"

#include <poll.h>
#include <spdlog/spdlog.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

#include "store_error.h"

namespace quillmere::store::postgres {
namespace {

// Wall-clock time, since `seen` is compared against the heartbeats of other processes when stale
// readers are dropped; a steady clock has no shared origin.
std::int64_t nowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

ChangeLogTail::ChangeLogTail(std::string conninfo, std::string origin, std::int64_t position,
                             ChangeLogTailOptions options, Deliver deliver, Missed missed)
    : conninfo_(std::move(conninfo)),
      origin_(std::move(origin)),
      position_(position),
      options_(options),
      deliver_(std::move(deliver)),
      missed_(std::move(missed)),
      wake_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (wake_fd_ < 0) throw StoreError(ErrorCode::kInternal, "change log: no eventfd");
  // Started last, once every member the thread reads has been set.
  thread_ = std::thread([this] { run(); });
}

ChangeLogTail::~ChangeLogTail() {
  // stopping_ is set before the poke so the woken thread sees it; the join comes before the close
  // so the thread never waits on a closed descriptor.
  stopping_ = true;
  poke();
  thread_.join();
  ::close(wake_fd_);
}

void ChangeLogTail::poke() {
  std::uint64_t one = 1;
  [[maybe_unused]] auto written = ::write(wake_fd_, &one, sizeof one);
}

void ChangeLogTail::dropConnection() {
  drop_ = true;
  poke();
}

void ChangeLogTail::pause(std::chrono::milliseconds how_long) {
  // Sleeps out the backoff, but a poke, including the destructor's, ends it early.
  pollfd wake{wake_fd_, POLLIN, 0};
  ::poll(&wake, 1, static_cast<int>(how_long.count()));
}

void ChangeLogTail::run() {
  // Doubles after each failed session, 100, 200, 400, 800, 1600 ms, then stays at 2000; a
  // successful connect resets it.
  auto backoff = std::chrono::milliseconds(100);
  while (!stopping_) {
    try {
      Connection connection = Connection::open(conninfo_);
      backoff = std::chrono::milliseconds(100);
      follow(connection);
      if (stopping_) {
        // An orderly end: this reader holds no rows back any more.
        forgetReader(connection, origin_);
      }
    } catch (const StoreError& error) {
      // position_ is kept, so the next session reads on from the last commit handed on.
      spdlog::warn("change log: {}; reading again from position {}", error.what(), position_);
    } catch (const Conflict& conflict) {
      spdlog::warn("change log: {}; reading again from position {}", conflict.message, position_);
    }
    if (!stopping_) {
      pause(backoff);
      backoff = std::min(backoff * 2, std::chrono::milliseconds(2000));
    }
  }
}

void ChangeLogTail::follow(Connection& connection) {
  connection.exec(std::string("LISTEN ") + kChangeChannel);
  auto now = std::chrono::steady_clock::now;
  auto next_heartbeat = now();
  while (!stopping_) {
    if (drop_.exchange(false)) {
      throw StoreError(ErrorCode::kUnavailable, "connection dropped on request");
    }
    // Listening before reading: a commit that lands after this read wakes
    // the next wait.
    if (now() >= next_heartbeat) {
      // The bound goes over in microseconds to match the wall-clock `seen` values.
      recordReader(connection, origin_, position_, nowMicros(),
                   std::chrono::duration_cast<std::chrono::microseconds>(options_.bound).count());
      next_heartbeat = now() + options_.heartbeat;
    }
    ReadBatch batch = readCommits(connection, position_, options_.batch, origin_);
    // E.g. at position 10 with the trim mark at 25, commits 11 to 25 are gone: the owner is told
    // and reading resumes after 25.
    if (batch.trimmed_through > position_) {
      spdlog::error("change log: commits {}..{} were trimmed before this server read them",
                    position_ + 1, batch.trimmed_through);
      missed_();
      position_ = batch.trimmed_through;
    }
    for (LoggedCommit& commit : batch.commits) {
      if (stopping_) return;
      handOn(connection, commit);
      // Advanced only after the commit was handed on: if handOn throws, the next session reads
      // this commit again.
      position_ = commit.position;
    }
    // A full batch means more may be waiting, so the loop reads again at once instead of waiting.
    if (static_cast<int>(batch.commits.size()) < options_.batch) wait(connection, next_heartbeat);
  }
}

void ChangeLogTail::handOn(Connection& connection, LoggedCommit& commit) {
  if (commit.damaged) {
    spdlog::error("change log: commit {} cannot be read; following everything again",
                  commit.position);
    missed_();
    return;
  }
  if (deliver_(commit)) return;
  // A commit of this process whose changes it no longer holds: read them.
  ReadBatch again = readCommits(connection, commit.position - 1, 1, std::string());
  if (again.commits.empty() || again.commits.front().position != commit.position ||
      again.commits.front().damaged) {
    spdlog::error("change log: commit {} cannot be read again; following everything again",
                  commit.position);
    missed_();
    return;
  }
  deliver_(again.commits.front());
}

void ChangeLogTail::wait(Connection& connection, std::chrono::steady_clock::time_point until) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      until - std::chrono::steady_clock::now());
  pollfd fds[2] = {{PQsocket(connection.get()), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  // The added millisecond makes up for the cast cutting the remainder off; once the heartbeat is
  // due the poll is skipped and the loop heartbeats next.
  if (left.count() > 0) ::poll(fds, 2, static_cast<int>(left.count()) + 1);
  if (fds[1].revents & POLLIN) {
    std::uint64_t count = 0;
    [[maybe_unused]] auto read = ::read(wake_fd_, &count, sizeof count);
  }
  // Drain the notifications: whatever they say, the next read goes by position.
  if (PQconsumeInput(connection.get()) == 0) {
    throw StoreError(ErrorCode::kUnavailable,
                     std::string("database: ") + PQerrorMessage(connection.get()));
  }
  while (PGnotify* notice = PQnotifies(connection.get())) PQfreemem(notice);
}

}  // namespace quillmere::store::postgres
