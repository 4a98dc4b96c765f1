// Owning handles for SQLite: Connection (one sqlite3*, with a cache of
// prepared statements) and Statement (one sqlite3_stmt*), plus the mapping of
// SQLite result codes to StoreError codes. Every failure throws StoreError.
//
// Thread-safety: none; a Connection and its statements are used by one
// thread at a time (the store hands connections out exclusively).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quillmere::store::sqlite {

// Throws StoreError for a failed SQLite call: busy, locked, I/O and open
// failures are unavailable; full disk and out-of-memory resource-exhausted;
// anything else internal.
[[noreturn]] void throwError(sqlite3* db, int rc, std::string_view what);

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);  // prepares; throws StoreError
  Statement(Statement&&) noexcept = default;
  Statement& operator=(Statement&&) noexcept = default;

  void bindText(int index, std::string_view text);
  void bindBlob(int index, std::string_view bytes);
  void bindInt(int index, std::int64_t value);

  // Advances; true when a row is available, false when done.
  bool step();
  std::int64_t columnInt(int column) const;
  std::string_view columnText(int column) const;
  // Resets and clears bindings (also done when a Use ends).
  void reset() noexcept;

  bool inUse() const { return in_use_; }

  // Marks the statement busy for one execution and resets it when destroyed.
  class Use {
   public:
    explicit Use(Statement& statement) : statement_(&statement) { statement.in_use_ = true; }
    ~Use() {
      statement_->reset();
      statement_->in_use_ = false;
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    Statement* operator->() const { return statement_; }
    Statement& operator*() const { return *statement_; }

   private:
    Statement* statement_;
  };

 private:
  struct Finalizer {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
  };
  sqlite3* db_;
  std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
  bool in_use_ = false;
};

class Connection {
 public:
  // Opens (creating the file when asked) with extended result codes on.
  static Connection open(const std::filesystem::path& file, bool create);

  sqlite3* get() const { return db_.get(); }
  // Runs SQL that returns no rows needed; throws StoreError.
  void exec(const char* sql);
  // A prepared statement for `sql`, reused across calls; the returned Use
  // resets it when it goes out of scope.
  Statement::Use prepare(const std::string& sql);

 private:
  struct Closer {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
  };
  explicit Connection(sqlite3* db) : db_(db) {}

  std::unique_ptr<sqlite3, Closer> db_;
  // Declared after db_ so statements are finalized before the connection closes.
  std::unordered_map<std::string, Statement> statements_;
};

}  // namespace quillmere::store::sqlite
