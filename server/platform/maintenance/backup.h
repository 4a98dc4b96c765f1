// Backup and restore of a server's data folder (the SQLite store): one file
// holding a consistent copy of the documents and the file store's files.
//
// The backup is a SQLite database: the store's tables, taken at one moment
// while the server may keep running, plus a `backup_files` table with each
// stored file by its path under files/. With PostgreSQL the documents and
// files live in the database and are backed up with PostgreSQL's own tools.
#pragma once

#include <filesystem>

#include "platform/config.h"

namespace quillmere::platform {

// Writes the backup of `config`'s data folder to `file` (which must not
// exist). Throws std::runtime_error / store::StoreError with a readable
// message.
void backupDataDir(const ServerConfig& config, const std::filesystem::path& file);

// Replaces the data folder's store with the backup in `file` after checking
// it, refusing while a server runs on the folder; adds the backup's files to
// the file store. Throws like backupDataDir, before anything is replaced when
// the backup is unusable.
void restoreDataDir(const ServerConfig& config, const std::filesystem::path& file);

}  // namespace quillmere::platform
