/*
 * Picks the store at construction: a PostgresStore on the given conninfo, or a SqliteStore in a
 * new mkdtemp folder. The destructor closes the store before deleting that folder, and backend()
 * tells the two apart by whether a folder was made.
 */
#include "bench_store.h"

#include <stdlib.h>

#include <stdexcept>

#include "platform/store/postgres_store.h"
#include "platform/store/sqlite_store.h"

namespace quillmere::bench {

BenchStore::BenchStore(const std::string& postgres, std::string_view name) {
  if (!postgres.empty()) {
    store_ = std::make_unique<store::PostgresStore>(postgres);
    return;
  }
  std::string folder =
      (std::filesystem::temp_directory_path() / ("quillmere-" + std::string(name) + "-XXXXXX"))
          .string();
  // mkdtemp fills in the XXXXXX suffix in place, so folder then holds the created name.
  if (!mkdtemp(folder.data())) throw std::runtime_error("cannot create a folder in " + folder);
  folder_ = folder;
  store_ = std::make_unique<store::SqliteStore>(
      folder_ / "store.db",
      store::SqliteStoreOptions{.synchronous = store::SqliteStoreOptions::Synchronous::kNormal});
}

void BenchStore::waitForIndexBuilds() {
  // Only these two store kinds are waited on; any other Store returns at once.
  if (auto* sqlite = dynamic_cast<store::SqliteStore*>(store_.get())) sqlite->waitForIndexBuilds();
  if (auto* postgres = dynamic_cast<store::PostgresStore*>(store_.get())) {
    postgres->waitForIndexBuilds();
  }
}

BenchStore::~BenchStore() {
  store_.reset();
  if (!folder_.empty()) std::filesystem::remove_all(folder_);
}

}  // namespace quillmere::bench
