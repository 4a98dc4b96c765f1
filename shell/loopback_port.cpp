#include "loopback_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <system_error>

namespace quillmere::shell {
namespace {

// Whether a listener could bind the port now. Sets SO_REUSEADDR like the
// server does, so the previous run's connections in TIME_WAIT do not count.
bool canBind(std::uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The test socket is closed at once, leaving the port free for the server.
  bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

}  // namespace

std::uint16_t rememberedPort(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string text;
  // At most five digits keeps stoul from overflowing; "99999" passes here and is refused by the
  // range check below.
  if (!(in >> text) || text.size() > 5 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return 0;
  }
  unsigned long port = std::stoul(text);
  if (port < 1024 || port > 65535) return 0;
  return canBind(static_cast<std::uint16_t>(port)) ? static_cast<std::uint16_t>(port) : 0;
}

void rememberPort(const std::filesystem::path& file, std::uint16_t port) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  // Written beside the target and then renamed over it, so a reader sees the old file or the new
  // one; a failed flush leaves the old file as it was.
  auto partial = file;
  partial += ".new";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << port << "\n";
    if (!out.flush()) return;
  }
  std::filesystem::rename(partial, file, error);
}

}  // namespace quillmere::shell
