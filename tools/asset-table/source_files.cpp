/*
 * Walks each root recursively, following directory symlinks, and turns every regular file other
 * than OS litter into a key made of "/" plus its forward-slash path relative to that root. Keys
 * are gathered in a map, which rejects a key seen under two roots and yields the result in key
 * order.
 */
#include "source_files.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace quillmere::assetgen {
namespace {

namespace fs = std::filesystem;

// Litter that file managers leave behind; never part of what is served.
bool isOsLitter(const fs::path& path) {
  const auto name = path.filename();
  return name == ".DS_Store" || name == "Thumbs.db";
}

}  // namespace

std::vector<SourceFile> collectSourceFiles(const std::vector<fs::path>& roots) {
  std::map<std::string, fs::path> by_key;
  for (const auto& root : roots) {
    if (!fs::is_directory(root)) {
      throw std::runtime_error("root '" + root.string() + "' is not a directory");
    }
    for (const auto& entry :
         fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink)) {
      if (entry.is_directory()) continue;
      // Anything that is neither a directory nor a regular file stops the build, for example a
      // symlink whose target is missing.
      if (!entry.is_regular_file()) {
        throw std::runtime_error("'" + entry.path().string() + "' is not a regular file");
      }
      if (isOsLitter(entry.path())) continue;
      // A root "web" holding "web/css/a.css" gives the key "/css/a.css".
      auto key = "/" + entry.path().lexically_relative(root).generic_string();
      const auto [it, inserted] = by_key.emplace(key, entry.path());
      if (!inserted) {
        throw std::runtime_error("key '" + key + "' of '" + entry.path().string() +
                                 "' collides with '" + it->second.string() + "'");
      }
    }
  }
  std::vector<SourceFile> files;
  files.reserve(by_key.size());
  // Map iteration gives the bytewise key order that callers rely on.
  for (auto& [key, path] : by_key) files.push_back({key, path});
  return files;
}

}  // namespace quillmere::assetgen
