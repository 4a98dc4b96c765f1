// Owning handles for libpq: Connection (one PGconn*) and Result (one
// PGresult*), parameters bound by value, and the mapping of SQLSTATE codes to
// StoreError codes.
//
// Parameters always travel out of line ($1, $2, ...) in binary form: text as
// its UTF-8 bytes, bytea as raw bytes, bigint as 8 big-endian bytes. Results
// come back in text form.
//
// execAll sends several statements at once and reads their answers after
// (libpq's pipeline mode): one round trip for all of them, which is what a
// commit needs between reading its rows and committing.
//
// Thread-safety: none; a Connection is used by one thread at a time (the
// store hands connections out exclusively).
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sql_param.h"

namespace quillmere::store::postgres {

// Bound as text, bytea or bigint.
using sql::Bytes;
using sql::Param;

// Thrown when the current transaction must start over: a serialization
// failure (40001), a deadlock (40P01), or a unique violation (23505), which
// means another session created the same row after this one looked.
struct Conflict {
  std::string message;
};

class Result {
 public:
  explicit Result(PGresult* result) : result_(result) {}

  PGresult* get() const { return result_.get(); }
  int rows() const { return PQntuples(result_.get()); }
  bool isNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
  std::string_view text(int row, int column) const;
  std::int64_t integer(int row, int column) const;  // throws StoreError(internal)

 private:
  struct Clearer {
    void operator()(PGresult* result) const noexcept { PQclear(result); }
  };
  std::unique_ptr<PGresult, Clearer> result_;
};

// One statement with its parameters, for execAll. A `prepared` statement is
// parsed and planned once per connection and then run by name: for the fixed
// statements every commit runs, where parsing and planning would cost more
// than running them.
struct Statement {
  std::string sql;
  std::vector<Param> params;
  bool prepared = false;
};

class Connection {
 public:
  // Connects; throws StoreError(unavailable) when the server cannot be
  // reached or refuses. Notices are discarded.
  static Connection open(const std::string& conninfo);

  PGconn* get() const { return connection_.get(); }

  // True when the connection is usable and outside any transaction, so it
  // may go back to a pool.
  bool reusable() const;

  // Runs one statement with parameters (or, without parameters, possibly
  // several statements). Throws Conflict (see above) or StoreError:
  // unavailable (connection failures, server shutting down),
  // resource-exhausted (disk full, out of memory), internal (anything else).
  Result exec(const std::string& sql, const std::vector<Param>& params = {});

  // Sends `statements` together and returns their results in order. They run
  // one after the other as exec would run them; after the first failure the
  // rest are skipped, and once every answer has arrived that failure is
  // thrown as exec throws it. Everything is sent before any answer is read,
  // so either the statements or their answers must be small (a commit's reads
  // are short statements; its writes have short answers): with both large the
  // two sides could each wait for the other to read.
  std::vector<Result> execAll(const std::vector<Statement>& statements);
  // One statement, as execAll runs it.
  Result exec(const Statement& statement);

  // For cleanup paths: runs `sql` and ignores any failure.
  void execQuietly(const char* sql) noexcept;

 private:
  struct Finisher {
    void operator()(PGconn* connection) const noexcept { PQfinish(connection); }
  };
  explicit Connection(PGconn* connection) : connection_(connection) {}

  std::unique_ptr<PGconn, Finisher> connection_;
  // The statements prepared on this connection: their names by SQL text and
  // parameter types.
  std::unordered_map<std::string, std::string> prepared_;
  std::uint64_t prepared_names_ = 0;
};

}  // namespace quillmere::store::postgres
