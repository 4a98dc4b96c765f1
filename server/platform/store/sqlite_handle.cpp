/*
 * Wraps raw SQLite connection and statement handles so that every failure becomes a StoreError
 * whose code comes from the primary result code. Connection::open turns on extended result codes,
 * and throwError masks them back down. Connection::prepare caches Statements by SQL text and hands
 * out a Statement::Use that marks the statement busy, so cache trimming skips it.
 */
#include "sqlite_handle.h"

#include "store_error.h"

namespace quillmere::store::sqlite {
namespace {

// Prepared statements kept per connection; past this, idle ones are dropped.
constexpr std::size_t kMaxCachedStatements = 256;

ErrorCode codeFor(int rc) {
  // Extended codes carry the primary code in the low byte, so SQLITE_IOERR_READ, for example, maps
  // the same way as SQLITE_IOERR.
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_READONLY:
      return ErrorCode::kUnavailable;
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_TOOBIG:
      return ErrorCode::kResourceExhausted;
    default:
      return ErrorCode::kInternal;
  }
}

}  // namespace

void throwError(sqlite3* db, int rc, std::string_view what) {
  std::string message = "database: " + std::string(what) + ": ";
  // With no connection, as when open could not allocate one, only the generic text for the code is
  // available.
  message += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  throw StoreError(codeFor(rc), message);
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  // The handle is owned before the check, so whatever prepare returned is finalized when the throw
  // unwinds.
  statement_.reset(raw);
  if (rc != SQLITE_OK) throwError(db, rc, "prepare");
}

void Statement::bindText(int index, std::string_view text) {
  int rc = sqlite3_bind_text(statement_.get(), index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) throwError(db_, rc, "bind");
}

void Statement::bindBlob(int index, std::string_view bytes) {
  int rc = sqlite3_bind_blob(statement_.get(), index, bytes.data(), static_cast<int>(bytes.size()),
                             SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) throwError(db_, rc, "bind");
}

void Statement::bindInt(int index, std::int64_t value) {
  int rc = sqlite3_bind_int64(statement_.get(), index, value);
  if (rc != SQLITE_OK) throwError(db_, rc, "bind");
}

bool Statement::step() {
  int rc = sqlite3_step(statement_.get());
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throwError(db_, rc, "step");
}

std::int64_t Statement::columnInt(int column) const {
  return sqlite3_column_int64(statement_.get(), column);
}

std::string_view Statement::columnText(int column) const {
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
  int bytes = sqlite3_column_bytes(statement_.get(), column);
  // A NULL column reads as an empty view, and the view stays valid only until the next step or
  // reset.
  return text ? std::string_view(text, static_cast<std::size_t>(bytes)) : std::string_view();
}

void Statement::reset() noexcept {
  sqlite3_reset(statement_.get());
  // Clearing bindings keeps a cached statement from carrying the last caller's parameters into its
  // next use.
  sqlite3_clear_bindings(statement_.get());
}

Connection Connection::open(const std::filesystem::path& file, bool create) {
  sqlite3* raw = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  Connection connection(raw);
  // The handle is owned before the check, so a partly opened connection is closed when this
  // throws.
  if (rc != SQLITE_OK) throwError(raw, rc, "open " + file.string());
  sqlite3_extended_result_codes(raw, 1);
  return connection;
}

void Connection::exec(const char* sql) {
  char* error = nullptr;
  int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &error);
  sqlite3_free(error);
  if (rc != SQLITE_OK) throwError(db_.get(), rc, sql);
}

Statement::Use Connection::prepare(const std::string& sql) {
  auto it = statements_.find(sql);
  if (it == statements_.end()) {
    if (statements_.size() >= kMaxCachedStatements) {
      // Every idle statement is dropped at once. Statements held by a live Use stay, so the cache
      // can grow past the limit while many are in use.
      std::erase_if(statements_, [](const auto& entry) { return !entry.second.inUse(); });
    }
    it = statements_.emplace(sql, Statement(db_.get(), sql)).first;
  }
  return Statement::Use(it->second);
}

}  // namespace quillmere::store::sqlite
