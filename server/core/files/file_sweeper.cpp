#include "core/files/file_sweeper.h"

#include <spdlog/spdlog.h>

namespace quillmere::core::files {

FileSweeper::FileSweeper(FileStore& files, std::chrono::milliseconds every)
    : files_(files), every_(every), thread_([this](std::stop_token stop) { run(stop); }) {}

FileSweeper::~FileSweeper() {
  thread_.request_stop();
  thread_.join();
}

void FileSweeper::run(std::stop_token stop) {
  // The first sweep waits a little, so start-up is not slowed by it.
  auto wait = std::chrono::milliseconds(std::min<std::int64_t>(every_.count(), 60'000));
  while (true) {
    {
      std::unique_lock lock(mutex_);
      if (wake_.wait_for(lock, stop, wait, [] { return false; }) || stop.stop_requested()) return;
    }
    try {
      auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
      if (auto removed = files_.sweep(now))
        spdlog::info("files: swept {} unclaimed uploads", removed);
    } catch (const std::exception& error) {
      spdlog::warn("files: sweeping unclaimed uploads failed: {}", error.what());
    }
    wait = every_;
  }
}

}  // namespace quillmere::core::files
