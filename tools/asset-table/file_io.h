// Whole-file reads and writes for the generator.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillmere::assetgen {

std::string readFile(const std::filesystem::path& path);

// Replaces `path` with `content` unless it already holds exactly that, so an
// unchanged output keeps its timestamp and nothing downstream rebuilds.
// Returns whether the file was written.
bool writeIfChanged(const std::filesystem::path& path, std::string_view content);

}  // namespace quillmere::assetgen
