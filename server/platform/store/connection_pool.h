// ConnectionPool: database connections handed out one per user through a
// Lease, opened on demand, and a few kept open when returned. Used by both
// SQL stores (SQLite reader connections, PostgreSQL connections).
//
// Owns the idle connections; a Lease owns its connection until it ends, then
// gives it back. A pool must outlive its leases.
//
// Thread-safety: acquire and the return of leases may run on any threads; a
// leased connection is used by its holder alone.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace quillmere::store::sql {

template <typename Connection>
class ConnectionPool {
 public:
  class Lease {
   public:
    Lease(ConnectionPool& pool, Connection connection)
        : pool_(&pool), connection_(std::move(connection)) {}
    Lease(Lease&& other) noexcept
        : pool_(other.pool_), connection_(std::exchange(other.connection_, std::nullopt)) {}
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
      if (connection_) pool_->release(std::move(*connection_));
    }
    Connection& operator*() { return *connection_; }
    Connection* operator->() { return &*connection_; }

   private:
    ConnectionPool* pool_;
    std::optional<Connection> connection_;
  };

  // `open` makes a new connection (and may throw); `reusable` tells whether a
  // returned connection may be kept (absent: always).
  ConnectionPool(std::function<Connection()> open, unsigned idle_limit,
                 std::function<bool(const Connection&)> reusable = {})
      : open_(std::move(open)), reusable_(std::move(reusable)), idle_limit_(idle_limit) {}

  Lease acquire() {
    {
      std::lock_guard lock(mutex_);
      if (!idle_.empty()) {
        Connection connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection));
      }
    }
    return Lease(*this, open_());
  }

 private:
  void release(Connection connection) {
    if (reusable_ && !reusable_(connection)) return;
    std::lock_guard lock(mutex_);
    if (idle_.size() < idle_limit_) idle_.push_back(std::move(connection));
  }

  std::function<Connection()> open_;
  std::function<bool(const Connection&)> reusable_;
  unsigned idle_limit_;
  std::mutex mutex_;
  std::vector<Connection> idle_;
};

}  // namespace quillmere::store::sql
