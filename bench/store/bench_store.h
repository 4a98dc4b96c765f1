// The store a benchmark runs on: PostgreSQL at a connection string, or SQLite
// (synchronous NORMAL, the server's default) in a new temporary folder that
// is removed with it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/store.h"

namespace quillmere::bench {

class BenchStore {
 public:
  // `postgres` empty: SQLite in a folder named after `name`. Throws when the
  // folder or the store cannot be opened.
  BenchStore(const std::string& postgres, std::string_view name);
  ~BenchStore();
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;

  store::Store& operator*() { return *store_; }
  store::Store* operator->() { return store_.get(); }
  // Waits until the query indexes queued so far are built (stores build them
  // off the request path).
  void waitForIndexBuilds();
  // "SQLite" or "PostgreSQL", for the report.
  const char* backend() const { return folder_.empty() ? "PostgreSQL" : "SQLite"; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<store::Store> store_;
};

}  // namespace quillmere::bench
