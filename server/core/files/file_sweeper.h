// FileSweeper: runs the file store's sweep on its own thread, once soon after
// start-up and then at a fixed interval, until destroyed.
//
// Thread-safety: construct and destroy from one thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/files/file_store.h"

namespace quillmere::core::files {

class FileSweeper {
 public:
  FileSweeper(FileStore& files, std::chrono::milliseconds every);
  ~FileSweeper();
  FileSweeper(const FileSweeper&) = delete;
  FileSweeper& operator=(const FileSweeper&) = delete;

 private:
  void run(std::stop_token stop);

  FileStore& files_;
  std::chrono::milliseconds every_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::jthread thread_;  // last: started once the members above exist
};

}  // namespace quillmere::core::files
