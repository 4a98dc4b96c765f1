/*
 * Owns one forked Backend child and the two pipe ends that the parent keeps. send writes command
 * lines, and reply buffers the reply pipe and returns one line at a time, so each send must be
 * matched by one reply, in order. FileDescriptor closes its descriptor on destruction or
 * move-assignment. The destructor sends quit, closes the command pipe, waits about ten seconds for
 * the child to exit and kills it otherwise.
 */
#include "server_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace quillmere::bench {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int FileDescriptor::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

ServerProcess::ServerProcess(const ChildOptions& options) {
  int to_child[2];
  int from_child[2];
  if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) throw std::runtime_error("pipe failed");
  // The child closes the ends it does not use and never returns from runServerChild, so the code
  // below runs only in the parent.
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::close(to_child[1]);
    ::close(from_child[0]);
    runServerChild(to_child[0], from_child[1], options);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  commands_ = FileDescriptor(to_child[1]);
  replies_ = FileDescriptor(from_child[0]);
}

ServerProcess::~ServerProcess() {
  if (pid_ <= 0) return;
  try {
    call("quit", std::chrono::seconds(30));
  } catch (const std::exception&) {
    // Reaped (or killed) below either way.
  }
  // Closing the command pipe gives the child end of input, which ends its loop even if quit was
  // never read.
  commands_ = FileDescriptor();
  // The child is checked 100 times, 100 ms apart, so it gets about 10 s before SIGKILL.
  for (int i = 0; i < 100; ++i) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

void ServerProcess::send(std::string_view command) {
  std::string line(command);
  line += '\n';
  std::string_view rest = line;
  while (!rest.empty()) {
    auto written = ::write(commands_.get(), rest.data(), rest.size());
    if (written <= 0) throw std::runtime_error("the server process is gone");
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::string ServerProcess::reply(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Bytes read past a newline stay in pending_ for the next call, so two replies that arrive in
    // one read are both kept.
    if (auto end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) throw std::runtime_error("the server process did not answer in time");
    pollfd ready{replies_.get(), POLLIN, 0};
    // A poll timeout or error loops back to check the deadline again.
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[256];
    auto got = ::read(replies_.get(), chunk, sizeof chunk);
    // A zero-length read means the child has closed its end.
    if (got <= 0) throw std::runtime_error("the server process ended");
    pending_.append(chunk, static_cast<std::size_t>(got));
  }
}

}  // namespace quillmere::bench
