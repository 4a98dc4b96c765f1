#include "notify/vapid_key_file.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quillmere::notify {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void failOn(const fs::path& file, const std::string& what) {
  throw std::runtime_error("push: the VAPID key file " + file.string() + " " + what);
}

PushKey readKey(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) failOn(file, "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return PushKey::fromPem(text.str());
  } catch (const PushCryptoError&) {
    failOn(file, "does not hold a P-256 private key");
  }
}

// Writes the new key beside `file` and links it into place, so a reader
// never sees half a key and a second process starting at the same moment
// keeps the first one's.
void writeNewKey(const fs::path& file, const PushKey& key) {
  auto temporary = file;
  temporary += ".new-" + std::to_string(::getpid());
  auto pem = key.privatePem();
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) failOn(temporary, std::string("cannot be created: ") + std::strerror(errno));
  bool written =
      ::write(fd, pem.data(), pem.size()) == static_cast<ssize_t>(pem.size()) && ::fsync(fd) == 0;
  ::close(fd);
  int linked = written ? ::link(temporary.c_str(), file.c_str()) : -1;
  int link_error = errno;
  ::unlink(temporary.c_str());
  if (!written) failOn(file, "cannot be written");
  if (linked != 0 && link_error != EEXIST) {
    failOn(file, std::string("cannot be written: ") + std::strerror(link_error));
  }
}

}  // namespace

PushKey loadOrCreateVapidKey(const fs::path& file) {
  std::error_code error;
  if (!fs::exists(file, error)) {
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    writeNewKey(file, PushKey::generate());
    spdlog::info("push: made a new VAPID key in {}", file.string());
  }
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
    // A private key others can read is no longer private to this server.
    spdlog::warn("push: {} was readable by others; made it owner-only", file.string());
    ::chmod(file.c_str(), 0600);
  }
  return readKey(file);
}

}  // namespace quillmere::notify
