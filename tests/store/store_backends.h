// The stores a suite runs against, as its test parameter: a suite takes a
// Backend and instantiates itself once with sqliteBackend() and once with
// postgresBackend() (skipped when the run has no PostgreSQL).
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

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

}  // namespace quillmere::store::testing
