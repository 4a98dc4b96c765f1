#include "test_support.h"

#include <cstdlib>

namespace quillmere::store::testing {

std::unique_ptr<SqliteStore> openStore(const TempDir& dir, SqliteStoreOptions options) {
  return std::make_unique<SqliteStore>(dir.path() / "store.db", options);
}

std::vector<std::string> idsOf(const std::vector<Document>& documents) {
  std::vector<std::string> ids;
  for (const Document& document : documents) ids.emplace_back(document.id());
  return ids;
}

}  // namespace quillmere::store::testing
