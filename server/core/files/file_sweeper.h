// FileSweeper: runs the file store's sweep on its own thread, once soon after
// start-up and then at a fixed interval, until destroyed.
//
// Thread-safety: construct and destroy from one thread.
#pragma once

#include <chrono>

#include "core/files/file_store.h"
#include "core/ops_support/periodic_task.h"

namespace quillmere::core::files {

class FileSweeper {
 public:
  FileSweeper(FileStore& files, std::chrono::milliseconds every);

 private:
  ops_support::PeriodicTask task_;
};

}  // namespace quillmere::core::files
