// A fresh folder under the system's temporary directory, removed with
// everything in it when the object goes away. Shared by the C++ tests.
#pragma once

#include <filesystem>
#include <string_view>

namespace quillmere::testing {

class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "quillmere-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace quillmere::testing
