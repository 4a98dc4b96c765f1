/*
 * Creates a uniquely named folder with mkdtemp from the prefix plus six X's in the system
 * temporary directory, and deletes it recursively on destruction, ignoring errors.
 */
#include "temp_dir.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace quillmere::testing {

TempDir::TempDir(std::string_view prefix) {
  auto pattern =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace quillmere::testing
