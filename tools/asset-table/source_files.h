// Finding the files that become table entries.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillmere::assetgen {

struct SourceFile {
  std::string key;  // "/" + path relative to its root, with forward slashes
  std::filesystem::path path;
};

// Every file under the roots, sorted by key (bytewise). Throws
// std::runtime_error when a root is not a directory or when a key appears
// under two roots.
std::vector<SourceFile> collectSourceFiles(const std::vector<std::filesystem::path>& roots);

}  // namespace quillmere::assetgen
