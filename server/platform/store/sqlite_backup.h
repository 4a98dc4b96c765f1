// Whole-database copies of a SQLite store file: an online copy that is
// consistent while a server writes to the file, and a check that a copy is
// an intact store before anything is replaced with it.
//
// Thread-safety: functions on files; no shared state.
#pragma once

#include <filesystem>

namespace quillmere::store::sqlite {

// Copies the database `from` (committed state at one moment, readable while
// other processes write) into a new file `to`, which must not exist. Throws
// StoreError.
void copyDatabase(const std::filesystem::path& from, const std::filesystem::path& to);

// Throws StoreError(invalid-argument) unless `file` is an intact SQLite
// database holding a document store.
void checkStoreCopy(const std::filesystem::path& file);

}  // namespace quillmere::store::sqlite
