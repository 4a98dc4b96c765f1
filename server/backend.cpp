#include "backend.h"

#include <spdlog/spdlog.h>

#include "core/read_rules.h"
#include "platform/store/postgres_store.h"
#include "platform/store/sqlite_store.h"

namespace quillmere {
namespace {

std::unique_ptr<store::Store> openStore(const platform::ServerConfig& config) {
  if (!config.store_postgres.empty()) {
    spdlog::info("documents in PostgreSQL");
    return std::make_unique<store::PostgresStore>(config.store_postgres);
  }
  store::SqliteStoreOptions options;
  options.synchronous = config.store_synchronous_full
                            ? store::SqliteStoreOptions::Synchronous::kFull
                            : store::SqliteStoreOptions::Synchronous::kNormal;
  return std::make_unique<store::SqliteStore>(config.data_dir / "quillmere.db", options);
}

}  // namespace

Backend::Backend(platform::ServerConfig config, const assets::AssetTable& assets)
    : server_(std::move(config), assets) {
  core::addReadRules(rules_);
}

Backend::~Backend() { stop(); }

std::uint16_t Backend::start() {
  const auto& config = server_.config();
  platform::prepareDataDir(config.data_dir);
  store_ = openStore(config);
  hub_ = std::make_unique<live::LiveQueryHub>(*store_, rules_);
  reads_ = std::make_unique<live::StoreReads>(*store_, rules_, *callers_);

  server_.addApiRoute("/v1/get", [this](const auto& request) { return reads_->get(request); });
  server_.addApiRoute("/v1/query", [this](const auto& request) { return reads_->query(request); });
  for (const auto& [name, operation] : operations_.all()) {
    server_.addApiRoute(std::string(ops::Operations::kPathPrefix) + name,
                        [this, name = name](const auto& request) {
                          return operations_.call(name, request, *store_, *callers_);
                        });
  }
  server_.addWebSocketRoute("/v1/live",
                            std::make_shared<live::LiveSocketHandler>(*hub_, *callers_));
  return server_.start();
}

void Backend::stop() {
  server_.stop();
  hub_.reset();
  reads_.reset();
  store_.reset();
}

}  // namespace quillmere
