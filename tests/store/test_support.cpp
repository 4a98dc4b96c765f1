#include "test_support.h"

#include <cstdlib>

namespace quillmere::store::testing {

TempDir::TempDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "quillmere-store-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::unique_ptr<SqliteStore> openStore(const TempDir& dir, SqliteStoreOptions options) {
  return std::make_unique<SqliteStore>(dir.path() / "store.db", options);
}

std::vector<std::string> idsOf(const std::vector<Document>& documents) {
  std::vector<std::string> ids;
  for (const Document& document : documents) ids.emplace_back(document.id());
  return ids;
}

}  // namespace quillmere::store::testing
