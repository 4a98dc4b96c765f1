// Helpers for the PostgreSQL store tests. The test run starts a throwaway
// server (tests/support/postgres.sh, through a ctest fixture) and names its
// conninfo file in QUILLMERE_PG_CONNINFO_FILE. Each test works in a fresh
// schema of that server, which goes away with the server.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/store/postgres_store.h"

namespace quillmere::store::testing {

// The conninfo of the test server, or nullopt (with the reason in `why`)
// when the run has none.
std::optional<std::string> postgresConninfo(std::string& why);

// A fresh, empty schema; conninfo() selects it through search_path.
class PostgresSchema {
 public:
  explicit PostgresSchema(const std::string& server_conninfo);
  const std::string& conninfo() const { return conninfo_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::string conninfo_;
};

// A store in a fresh schema; nullptr after GTEST_SKIP when there is no
// server. Callers check Test::IsSkipped() (or the pointer) and return.
std::unique_ptr<PostgresStore> openPostgresStore(PostgresStoreOptions options = {});

// Skips the current test when there is no server; use in SetUp or a test body.
#define QM_REQUIRE_POSTGRES(conninfo)                       \
  std::string conninfo##_why;                               \
  auto conninfo##_found = postgresConninfo(conninfo##_why); \
  if (!conninfo##_found) GTEST_SKIP() << conninfo##_why;    \
  const std::string& conninfo = *conninfo##_found

}  // namespace quillmere::store::testing
