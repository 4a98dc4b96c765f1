/*
 * Reads the test server's conninfo from the file named by QUILLMERE_PG_CONNINFO_FILE, creates a
 * randomly named schema on that server, and opens a PostgresStore confined to it.
 * openPostgresStore calls postgresConninfo first: on nullopt it reports the reason through
 * GTEST_SKIP and returns nullptr; otherwise PostgresSchema creates the schema and its search_path
 * conninfo goes to the store.
 */
#include "postgres_test_support.h"

#include <cstdlib>
#include <fstream>
#include <random>

#include "platform/store/postgres_connection.h"

namespace quillmere::store::testing {

std::optional<std::string> postgresConninfo(std::string& why) {
  const char* file = std::getenv("QUILLMERE_PG_CONNINFO_FILE");
  if (!file || !*file) {
    why =
        "PostgreSQL tests skipped: QUILLMERE_PG_CONNINFO_FILE is not set (run them through "
        "ctest, which starts a server when the postgresql package is installed)";
    return std::nullopt;
  }
  std::ifstream in(file);
  std::string conninfo;
  // Only the first line of the file is used, and an empty line counts as no server.
  if (!in || !std::getline(in, conninfo) || conninfo.empty()) {
    why = std::string("PostgreSQL tests skipped: no server for this run (") + file +
          " is missing: are PostgreSQL's server binaries installed?)";
    return std::nullopt;
  }
  return conninfo;
}

PostgresSchema::PostgresSchema(const std::string& server_conninfo) {
  std::random_device random;
  name_ = "qm_test_" + std::to_string(random()) + "_" + std::to_string(random());
  auto connection = postgres::Connection::open(server_conninfo);
  connection.exec("CREATE SCHEMA " + name_);
  // The appended options set search_path on every session, so unqualified tables are created and
  // read inside the new schema.
  conninfo_ = server_conninfo + " options='-c search_path=" + name_ + "'";
}

std::unique_ptr<PostgresStore> openPostgresStore(PostgresStoreOptions options) {
  std::string why;
  auto conninfo = postgresConninfo(why);
  if (!conninfo) {
    // GTEST_SKIP expands to a return with no value, which cannot compile in a function returning
    // unique_ptr; the void lambda takes that return, and the nullptr still has to come back.
    [&why]() { GTEST_SKIP() << why; }();  // marks the current test skipped
    return nullptr;
  }
  PostgresSchema schema(*conninfo);
  return std::make_unique<PostgresStore>(schema.conninfo(), options);
}

}  // namespace quillmere::store::testing
