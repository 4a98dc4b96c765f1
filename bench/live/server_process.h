// ServerProcess: forks the child that runs the Backend (server_child.h) and
// talks to it over two pipes. The child is a separate process, so its memory
// can be read from /proc/<pid>/status and every frame crosses the real wire.
//
// Construct it before the parent starts any thread (fork copies only the
// calling thread). The destructor asks the child to quit and reaps it,
// killing it if it has not ended after a grace period.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

#include "server_child.h"

namespace quillmere::bench {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int get() const { return fd_; }
  int release();

 private:
  int fd_ = -1;
};

class ServerProcess {
 public:
  explicit ServerProcess(const ChildOptions& options);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  pid_t pid() const { return pid_; }

  // Sends one command line; returns at once.
  void send(std::string_view command);
  // Waits for the next reply line; throws std::runtime_error after the timeout.
  std::string reply(std::chrono::milliseconds timeout = std::chrono::seconds(120));
  std::string call(std::string_view command,
                   std::chrono::milliseconds timeout = std::chrono::seconds(120)) {
    send(command);
    return reply(timeout);
  }

 private:
  pid_t pid_ = -1;
  FileDescriptor commands_;
  FileDescriptor replies_;
  std::string pending_;  // reply bytes read past the last line
};

}  // namespace quillmere::bench
