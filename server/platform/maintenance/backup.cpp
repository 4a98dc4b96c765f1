/*
 * Writes and restores single-file backups of a SQLite data folder. A backup copies the store
 * database to the target, switches it to DELETE journal mode so it stands alone, and adds a
 * backup_files table holding every regular file under files/. A restore checks the backup, takes
 * the folder's lock exclusively, copies the backup to a side file, writes listed files not yet on
 * disk, drops the table, then removes the old store's WAL and shared-memory files and renames the
 * side file over the store. Both refuse when a PostgreSQL store is configured.
 */
#include "backup.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "data_dir_lock.h"
#include "platform/store/sqlite_backup.h"
#include "platform/store/sqlite_handle.h"

namespace quillmere::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStoreFile = "quillmere.db";
constexpr const char* kFilesFolder = "files";

void requireSqlite(const ServerConfig& config) {
  if (!config.store_postgres.empty()) {
    throw std::runtime_error(
        "the documents are in PostgreSQL: back up and restore that database with pg_dump and "
        "pg_restore (see docs/operations-guide.md)");
  }
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stored file's path must stay inside files/: relative, without `..`.
fs::path checkedRelative(std::string_view text) {
  fs::path path(text);
  // Rejects empty text, absolute paths and any ".", ".." or empty part; example: "ab/cd" passes,
  // "../x" and "/etc/x" throw.
  bool safe = !text.empty() && path.is_relative();
  for (const auto& part : path) safe = safe && part != ".." && part != "." && !part.empty();
  if (!safe)
    throw std::runtime_error("the backup names a file outside the file store: " +
                             std::string(text));
  return path;
}

void addFiles(store::sqlite::Connection& db, const fs::path& folder) {
  db.exec("CREATE TABLE backup_files (path TEXT PRIMARY KEY, content BLOB NOT NULL)");
  if (!fs::is_directory(folder)) return;
  db.exec("BEGIN");
  // Paths are stored relative to files/ with forward slashes, the form restoreFiles joins back
  // onto the folder.
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    auto insert = db.prepare("INSERT INTO backup_files (path, content) VALUES (?, ?)");
    insert->bindText(1, fs::relative(entry.path(), folder).generic_string());
    insert->bindBlob(2, readFile(entry.path()));
    insert->step();
  }
  // All inserts share one transaction; if reading a file throws, COMMIT is not reached and
  // backupDataDir deletes the whole backup file.
  db.exec("COMMIT");
}

void restoreFiles(store::sqlite::Connection& db, const fs::path& folder) {
  auto rows = db.prepare("SELECT path, content FROM backup_files");
  while (rows->step()) {
    auto target = folder / checkedRelative(rows->columnText(0));
    if (fs::exists(target)) continue;  // content-addressed: the same bytes
    fs::create_directories(target.parent_path());
    // Writing under a ".restoring" name and renaming means an interrupted write never leaves a
    // partial file under the final name, which the exists check would then skip on the next
    // restore.
    auto partial = target;
    partial += ".restoring";
    {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      auto content = rows->columnText(1);
      out.write(content.data(), static_cast<std::streamsize>(content.size()));
      if (!out.flush()) throw std::runtime_error("cannot write " + partial.string());
    }
    fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write);
    fs::rename(partial, target);
  }
}

}  // namespace

void backupDataDir(const ServerConfig& config, const fs::path& file) {
  requireSqlite(config);
  auto store = config.data_dir / kStoreFile;
  if (!fs::exists(store))
    throw std::runtime_error("no Quillmere data in " + config.data_dir.string());
  try {
    store::sqlite::copyDatabase(store, file);
    // The copy is limited to the owner before file contents are added to it.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    auto db = store::sqlite::Connection::open(file, false);
    db.exec("PRAGMA journal_mode = DELETE");  // one self-contained file
    addFiles(db, config.data_dir / kFilesFolder);
  } catch (...) {
    std::error_code ignored;
    fs::remove(file, ignored);
    throw;
  }
}

void restoreDataDir(const ServerConfig& config, const fs::path& file) {
  requireSqlite(config);
  store::sqlite::checkStoreCopy(file);
  fs::create_directories(config.data_dir);
  // Held until the function returns, so no server starts while the store is swapped; throws at
  // once if one is running.
  DataDirLock lock(config.data_dir, DataDirLock::Mode::kExclusive);

  auto store = config.data_dir / kStoreFile;
  auto incoming = config.data_dir / "quillmere.db.restoring";
  std::error_code ignored;
  // A side file left by an interrupted restore is removed first.
  fs::remove(incoming, ignored);
  store::sqlite::copyDatabase(file, incoming);
  {
    auto db = store::sqlite::Connection::open(incoming, false);
    bool has_files = false;
    {
      auto table = db.prepare(
          "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'backup_files'");
      // Backups without the files table are still accepted; only the documents are restored then.
      has_files = table->step() && table->columnInt(0) == 1;
    }
    if (has_files) {
      restoreFiles(db, config.data_dir / kFilesFolder);
      db.exec("DROP TABLE backup_files");
      // VACUUM rewrites the file without the dropped table's pages.
      db.exec("VACUUM");
    }
  }
  fs::permissions(incoming, fs::perms::owner_read | fs::perms::owner_write);
  // The old store's journal must not be applied to the restored file.
  for (const char* suffix : {"-wal", "-shm"}) fs::remove(store.string() + suffix, ignored);
  // The rename replaces the store in one step, after the connection above has been closed.
  fs::rename(incoming, store);
}

}  // namespace quillmere::platform
