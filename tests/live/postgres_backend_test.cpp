// The whole backend on PostgreSQL: with store.postgres set, documents live in
// that database and reach listeners the same way.
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "backend.h"
#include "platform/store/value_json.h"
#include "platform_test_assets.h"
#include "postgres_test_support.h"
#include "temp_dir.h"

namespace quillmere {
namespace {

namespace net = boost::asio;
namespace websocket = boost::beast::websocket;
using store::Value;
using namespace store::testing;

TEST(PostgresBackend, ServesListenersFromTheDatabase) {
  QM_REQUIRE_POSTGRES(server);
  PostgresSchema schema(server);
  quillmere::testing::TempDir data_dir;
  platform::ServerConfig config;
  config.port = 0;
  config.data_dir = data_dir.path();
  config.store_postgres = schema.conninfo();
  assets::AssetTable table(platform_test_assets());
  Backend backend(config, table);
  auto port = backend.start();
  EXPECT_FALSE(std::filesystem::exists(data_dir.path() / "quillmere.db"));

  net::io_context ioc;
  websocket::stream<net::ip::tcp::socket> ws(ioc);
  ws.next_layer().connect({net::ip::make_address("127.0.0.1"), port});
  ws.handshake("127.0.0.1", "/v1/live");
  ws.write(net::buffer(std::string(R"({"t":"listen","id":1,"doc":"ideas/pg"})")));
  boost::beast::flat_buffer buffer;
  ws.read(buffer);
  buffer.consume(buffer.size());

  store::WriteBatch batch;
  batch.set(store::DocumentPath::parse("ideas/pg"),
            Value::Map{{"visibility", "public"}, {"title", "On PostgreSQL"}});
  backend.store().commit(batch);
  ws.read(buffer);
  auto frame = store::decodeJson(boost::beast::buffers_to_string(buffer.data()));
  const auto& change = frame.find("changes")->list().at(0);
  EXPECT_EQ(change.find("type")->string(), "added");
  EXPECT_EQ(change.find("doc")->find("data")->find("title")->string(), "On PostgreSQL");
  backend.stop();
}

}  // namespace
}  // namespace quillmere
