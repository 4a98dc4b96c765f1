// The stores a suite runs against, as its test parameter: a suite takes a
// Backend and instantiates itself once with sqliteBackend() and once with
// postgresBackend() (skipped when the run has no PostgreSQL).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "postgres_test_support.h"
#include "test_support.h"

namespace quillmere::store::testing {

struct Backend {
  std::string name;
  std::function<std::unique_ptr<Store>(const TempDir&)> open;
};

inline void PrintTo(const Backend& backend, std::ostream* out) { *out << backend.name; }

inline Backend sqliteBackend() {
  return {"Sqlite", [](const TempDir& dir) -> std::unique_ptr<Store> {
            return openStore(dir, {.synchronous = SqliteStoreOptions::Synchronous::kNormal});
          }};
}

inline Backend postgresBackend() {
  return {"Postgres", [](const TempDir&) -> std::unique_ptr<Store> { return openPostgresStore(); }};
}

// A suite over one backend: its store (null when the backend is skipped in
// this run; tests then return at once) and a way to commit documents.
class BackendTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { store_ = GetParam().open(dir_); }

  void commit(std::vector<std::pair<std::string, Value::Map>> documents) {
    WriteBatch batch;
    for (auto& [path, data] : documents) batch.set(doc(path), std::move(data));
    store_->commit(batch);
  }

  TempDir dir_;
  std::unique_ptr<Store> store_;
};

}  // namespace quillmere::store::testing
