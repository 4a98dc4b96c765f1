/*
 * Implements the asset tests' file and process helpers. readBytes and writeBytes handle whole
 * files and throw std::runtime_error when they fail. quoted wraps a path in single quotes for the
 * shell, and runGenerator runs the generator binary through popen with stderr merged into stdout,
 * returning its exit code with everything it printed.
 */
#include "test_support.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace quillmere::assets::test {

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
  // Parent folders are created first, so tests can write nested paths directly; trunc replaces any
  // earlier content.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string quoted(const std::filesystem::path& path) {
  std::string out = "'";
  for (const char c : path.string()) {
    // A quote inside the path closes the quoted run, adds an escaped quote and reopens it: it's
    // becomes 'it'\''s'.
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

RunResult runGenerator(const std::string& args) {
  const auto command = quoted(QUILLMERE_ASSET_GEN) + " " + args + " 2>&1";
  // pclose's status is written through the pointer so it outlives the unique_ptr. The inner block
  // makes pclose run before the status is read.
  struct PipeCloser {
    int* status;
    void operator()(FILE* pipe) const { *status = pclose(pipe); }
  };
  int status = -1;
  std::string output;
  {
    std::unique_ptr<FILE, PipeCloser> pipe(popen(command.c_str(), "r"), PipeCloser{&status});
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::array<char, 4096> buffer;
    // Reads until fread returns 0, at end of output or on a read error.
    while (const auto n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
      output.append(buffer.data(), n);
    }
  }
  // A process that did not exit normally, for example one killed by a signal, reports −1.
  const int exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return {exit_code, output};
}

}  // namespace quillmere::assets::test
