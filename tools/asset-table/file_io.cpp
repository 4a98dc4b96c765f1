#include "file_io.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace quillmere::assetgen {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read '" + path.string() + "'");
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw std::runtime_error("error while reading '" + path.string() + "'");
  return content;
}

bool writeIfChanged(const std::filesystem::path& path, std::string_view content) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec) &&
      std::filesystem::file_size(path, ec) == content.size() && !ec && readFile(path) == content) {
    return false;
  }
  // Write beside the target and rename over it, so an interrupted run never
  // leaves a truncated output with a fresh timestamp.
  auto temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write '" + temp.string() + "'");
  }
  std::filesystem::rename(temp, path);
  return true;
}

}  // namespace quillmere::assetgen
