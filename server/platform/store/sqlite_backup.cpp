/*
 * Copies a live SQLite store file into a fresh file with the online backup API, and checks that a
 * candidate file is an intact store. copyDatabase opens the source and a newly created target,
 * runs the backup in one step with a bounded busy retry, and finishes it explicitly so the result
 * is checked. checkStoreCopy turns every StoreError it meets into an invalid-argument error that
 * names the file.
 */
#include "sqlite_backup.h"

#include <chrono>
#include <thread>

#include "sqlite_handle.h"
#include "store_error.h"

namespace quillmere::store::sqlite {
namespace {

struct BackupCloser {
  void operator()(sqlite3_backup* backup) const noexcept { sqlite3_backup_finish(backup); }
};

}  // namespace

void copyDatabase(const std::filesystem::path& from, const std::filesystem::path& to) {
  // An existing target is refused so that the create-mode open below never writes into another
  // database.
  if (std::filesystem::exists(to)) {
    throw StoreError(ErrorCode::kFailedPrecondition, to.string() + " already exists.");
  }
  auto source = Connection::open(from, false);
  auto target = Connection::open(to, true);
  std::unique_ptr<sqlite3_backup, BackupCloser> backup(
      sqlite3_backup_init(target.get(), "main", source.get(), "main"));
  // sqlite3_backup_init reports its error on the destination connection, so the message comes from
  // target.
  if (!backup) throwError(target.get(), sqlite3_errcode(target.get()), "starting the copy");
  // All pages in one step, so the copy is one snapshot; a writer holding the
  // file briefly only delays it.
  for (int attempt = 0;; ++attempt) {
    int rc = sqlite3_backup_step(backup.get(), -1);
    if (rc == SQLITE_DONE) break;
    // Up to 200 retries 50 ms apart, about ten seconds in all, before a busy or locked source
    // makes the copy fail.
    if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && attempt < 200) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    throwError(target.get(), rc, "copying the database");
  }
  // The handle is released first so the closer does not finish it a second time, and the result of
  // finish can still report a failed copy.
  int rc = sqlite3_backup_finish(backup.release());
  if (rc != SQLITE_OK) throwError(target.get(), rc, "finishing the copy");
}

void checkStoreCopy(const std::filesystem::path& file) {
  if (!std::filesystem::is_regular_file(file)) {
    throw StoreError(ErrorCode::kInvalidArgument, file.string() + " is not a file.");
  }
  try {
    auto db = Connection::open(file, false);
    {
      auto check = db.prepare("PRAGMA integrity_check");
      if (!check->step() || check->columnText(0) != "ok") {
        throw StoreError(ErrorCode::kInvalidArgument, "the copy is damaged");
      }
    }
    auto tables = db.prepare(
        "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('documents', "
        "'array_entries')");
    if (!tables->step() || tables->columnInt(0) != 2) {
      throw StoreError(ErrorCode::kInvalidArgument, "it holds no Quillmere documents");
    }
  } catch (const StoreError& error) {
    throw StoreError(ErrorCode::kInvalidArgument,
                     file.string() + " is not a usable Quillmere backup: " + error.what());
  }
}

}  // namespace quillmere::store::sqlite
