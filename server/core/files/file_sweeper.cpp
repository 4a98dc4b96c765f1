/*
 * Runs FileStore::sweep through a PeriodicTask at the interval `every`, passing the current epoch
 * milliseconds and logging the removed count only when it is nonzero. The lambda captures `files`
 * by reference, so the store must outlive the sweeper.
 */
#include "core/files/file_sweeper.h"

#include <spdlog/spdlog.h>

namespace quillmere::core::files {

FileSweeper::FileSweeper(FileStore& files, std::chrono::milliseconds every)
    : task_("files: sweeping unclaimed uploads failed", every, [&files] {
        auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
        if (auto removed = files.sweep(now))
          spdlog::info("files: swept {} unclaimed uploads", removed);
      }) {}

}  // namespace quillmere::core::files
