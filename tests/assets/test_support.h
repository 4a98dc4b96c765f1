// Helpers shared by the asset tests: scratch folders, files and running the
// generator.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillmere::assets::test {

// A fresh folder under the system's temp folder, removed with its contents
// when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, std::string_view bytes);

struct RunResult {
  int exit_code;
  std::string output;  // stdout and stderr together
};

// Runs the generator built alongside the tests with `args` (shell words).
RunResult runGenerator(const std::string& args);

std::string quoted(const std::filesystem::path& path);

}  // namespace quillmere::assets::test
