// The whole backend on PostgreSQL: with store.postgres set, documents live in
// that database and reach listeners the same way.
#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "postgres_test_support.h"

namespace quillmere {
namespace {

using store::Value;
using namespace store::testing;

class PostgresBackend : public quillmere::testing::BackendFixture {};

TEST_F(PostgresBackend, ServesListenersFromTheDatabase) {
  QM_REQUIRE_POSTGRES(server);
  PostgresSchema schema(server);
  startBackend([&](platform::ServerConfig& config) { config.store_postgres = schema.conninfo(); });
  EXPECT_FALSE(std::filesystem::exists(data_dir_.path() / "quillmere.db"));

  auto ws = openLive();
  send(*ws, R"({"t":"listen","id":1,"doc":"ideas/pg"})");
  receive(*ws);  // the snapshot: no document yet

  store::WriteBatch batch;
  batch.set(store::DocumentPath::parse("ideas/pg"),
            Value::Map{{"visibility", "public"}, {"title", "On PostgreSQL"}});
  backend_->store().commit(batch);
  auto frame = receive(*ws);
  const auto& change = frame.find("changes")->list().at(0);
  EXPECT_EQ(change.find("type")->string(), "added");
  EXPECT_EQ(change.find("doc")->find("data")->find("title")->string(), "On PostgreSQL");
}

}  // namespace
}  // namespace quillmere
