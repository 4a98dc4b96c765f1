// DataDirLock: an advisory lock on a data folder's `quillmere.lock` file.
// Running servers hold it shared (several may share one folder); a restore
// holds it exclusively, so it cannot replace the data under a running server
// and no server starts while it works.
//
// Thread-safety: one object per holder; the lock is the process's until the
// object is destroyed.
#pragma once

#include <filesystem>

namespace quillmere::platform {

class DataDirLock {
 public:
  enum class Mode { kShared, kExclusive };

  // Creates the lock file if needed. Throws std::runtime_error when another
  // process holds a lock that conflicts with `mode` (it does not wait).
  DataDirLock(const std::filesystem::path& dir, Mode mode);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace quillmere::platform
