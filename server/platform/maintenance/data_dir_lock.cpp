/*
 * Opens or creates the folder's lock file and takes a non-blocking flock on it, shared or
 * exclusive; the lock lasts as long as the descriptor, which the destructor closes.
 */
#include "data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace quillmere::platform {

DataDirLock::DataDirLock(const std::filesystem::path& dir, Mode mode) {
  auto file = dir / "quillmere.lock";
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    throw std::runtime_error("cannot open " + file.string() + ": " + std::strerror(errno));
  }
  int operation = (mode == Mode::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  // errno is saved before close can change it, and the descriptor is closed so the throwing
  // constructor leaves nothing open.
  if (::flock(fd_, operation) != 0) {
    int error = errno;
    ::close(fd_);
    fd_ = -1;
    // EWOULDBLOCK means another holder conflicts; the message depends on which mode was asked for.
    if (error == EWOULDBLOCK) {
      throw std::runtime_error(mode == Mode::kShared
                                   ? "the data folder " + dir.string() + " is being restored"
                                   : "a server is running on the data folder " + dir.string() +
                                         "; stop it first");
    }
    throw std::runtime_error("cannot lock " + file.string() + ": " + std::strerror(error));
  }
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace quillmere::platform
