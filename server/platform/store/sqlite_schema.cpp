#include "sqlite_schema.h"

#include "sqlite_key_function.h"
#include "store_error.h"

namespace quillmere::store::sqlite {
namespace {

void setBusyTimeout(Connection& connection, const SqliteStoreOptions& options) {
  // sqlite3_busy_timeout takes milliseconds, and SQLite retries a locked database for that long
  // before reporting busy.
  int rc = sqlite3_busy_timeout(connection.get(), static_cast<int>(options.busy_timeout.count()));
  if (rc != SQLITE_OK) throwError(connection.get(), rc, "busy timeout");
}

std::int64_t userVersion(Connection& connection) {
  auto statement = connection.prepare("PRAGMA user_version");
  statement->step();
  return statement->columnInt(0);
}

void createSchema(Connection& connection) {
  connection.exec("BEGIN IMMEDIATE");
  try {
    // Another process may have created the schema between openWriter's first read and taking the
    // lock, in which case version is 1 and only COMMIT runs.
    std::int64_t version = userVersion(connection);  // again, now that we hold the lock
    if (version == 0) {
      // The sqlite_stat1 row names the primary key of the WITHOUT ROWID table by the table's own
      // name: about a million rows, 100000 per parent, and one per (parent, id).
      connection.exec(
          "CREATE TABLE documents ("
          " parent TEXT NOT NULL, id TEXT NOT NULL, data TEXT NOT NULL,"
          " created INTEGER NOT NULL, updated INTEGER NOT NULL,"
          " PRIMARY KEY (parent, id)) WITHOUT ROWID;"
          "CREATE TABLE array_entries ("
          " parent TEXT NOT NULL, field TEXT NOT NULL, key BLOB NOT NULL, id TEXT NOT NULL,"
          " PRIMARY KEY (parent, field, key, id)) WITHOUT ROWID;"
          "ANALYZE;"  // creates sqlite_stat1
          "INSERT INTO sqlite_stat1 VALUES ('documents', 'documents', '1000000 100000 1');"
          "PRAGMA user_version = 1;");
    }
    connection.exec("COMMIT");
  } catch (...) {
    // The raw call ignores its result, so the original exception reaches the caller instead of a
    // rollback error.
    sqlite3_exec(connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace

Connection openWriter(const std::filesystem::path& file, const SqliteStoreOptions& options) {
  Connection connection = Connection::open(file, true);
  registerKeyFunction(connection.get());
  setBusyTimeout(connection, options);
  {
    auto statement = connection.prepare("PRAGMA journal_mode = WAL");
    if (!statement->step() || statement->columnText(0) != "wal") {
      throw StoreError(ErrorCode::kUnavailable,
                       "database: cannot use write-ahead logging for " + file.string());
    }
  }
  connection.exec(options.synchronous == SqliteStoreOptions::Synchronous::kFull
                      ? "PRAGMA synchronous = FULL"
                      : "PRAGMA synchronous = NORMAL");
  std::int64_t version = userVersion(connection);
  // A newer schema version is refused, and only a version-0 file gets the tables created below.
  if (version > kSchemaVersion) {
    throw StoreError(ErrorCode::kFailedPrecondition,
                     "database: " + file.string() + " has schema version " +
                         std::to_string(version) + ", newer than this program's " +
                         std::to_string(kSchemaVersion));
  }
  if (version == 0) createSchema(connection);
  return connection;
}

Connection openReader(const std::filesystem::path& file, const SqliteStoreOptions& options) {
  Connection connection = Connection::open(file, false);
  registerKeyFunction(connection.get());
  setBusyTimeout(connection, options);
  // Reader connections reject writes, so a statement that would modify the file fails instead.
  connection.exec("PRAGMA query_only = ON");
  // Reads of whole collections (summaries, tables over every document) would
  // otherwise copy each page through a read call; mapped, they read the
  // file's cached pages in place. Only address space is reserved.
  connection.exec("PRAGMA mmap_size = 1073741824");
  return connection;
}

void createQueryIndex(Connection& writer, const IndexSpec& index) {
  writer.exec("BEGIN IMMEDIATE");
  try {
    writer.exec(index.create_sql.c_str());
    auto statement = writer.prepare(
        "INSERT INTO sqlite_stat1 (tbl, idx, stat) SELECT 'documents', ?1, ?2 "
        "WHERE NOT EXISTS (SELECT 1 FROM sqlite_stat1 WHERE tbl = 'documents' AND idx = ?1)");
    statement->bindText(1, index.name);
    statement->bindText(2, index.stat);
    statement->step();
    writer.exec("COMMIT");
  } catch (...) {
    sqlite3_exec(writer.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  // Other connections reload statistics with the changed schema; this one is
  // told to (ANALYZE of the schema table only reloads).
  writer.exec("ANALYZE sqlite_schema");
}

std::set<std::string> existingQueryIndexes(Connection& connection) {
  std::set<std::string> names;
  auto statement = connection.prepare(
      "SELECT name FROM sqlite_schema WHERE type = 'index' AND name LIKE 'qm\\_idx(%' ESCAPE '\\'");
  while (statement->step()) names.emplace(statement->columnText(0));
  return names;
}

}  // namespace quillmere::store::sqlite
