// Helpers shared by the asset tests: scratch folders, files and running the
// generator.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "temp_dir.h"

namespace quillmere::assets::test {

using quillmere::testing::TempDir;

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
