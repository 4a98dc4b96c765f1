// Backend: everything quillmere-server runs, put together — the HTTP server
// with the interface, the document store in the data folder, accounts and
// sessions, the read API, the live-query hub and the monitoring routes. The standalone program and
// the desktop program (in-process) both run one.
//
// Thread-safety: start() and stop() from one controlling thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/files/file_store.h"
#include "core/files/file_sweeper.h"
#include "core/ops_support/side_effects.h"
#include "notify/push_delivery.h"
#include "platform/api/caller_resolver.h"
#include "platform/auth/account_service.h"
#include "platform/auth/google_sign_in.h"
#include "platform/auth/new_account.h"
#include "platform/auth/session_endings.h"
#include "platform/client_address.h"
#include "platform/config.h"
#include "platform/live/live_query_hub.h"
#include "platform/live/live_socket.h"
#include "platform/live/read_rules.h"
#include "platform/live/store_reads.h"
#include "platform/maintenance/data_dir_lock.h"
#include "platform/metrics/measured_store.h"
#include "platform/metrics/registry.h"
#include "platform/ops/operations.h"
#include "platform/server.h"
#include "platform/store/store.h"

namespace quillmere {

// The document store the configuration names: the PostgreSQL database, else
// the SQLite file in the data folder (which must exist). Throws
// store::StoreError.
std::unique_ptr<store::Store> openStore(const platform::ServerConfig& config);

class Backend {
 public:
  Backend(platform::ServerConfig config, const assets::AssetTable& assets);
  ~Backend();

  // Who callers are, from their session tokens: the account service's
  // sessions unless replaced (nullptr restores them). Call before start().
  void setCallerResolver(std::unique_ptr<api::CallerResolver> callers) {
    callers_ = std::move(callers);
    own_callers_ = false;
  }

  // Writes the `users` profile of each new account (core::createProfile
  // unless replaced).
  // Call before start().
  void setProfileCreator(auth::ProfileCreator profiles) { profiles_ = std::move(profiles); }

  // The operations served at /v1/call/<name>. Add them before start().
  ops::Operations& operations() { return operations_; }
  // What the operations do after their main write (notifications, experience
  // points, push messages). Change them before start() or while no call runs.
  ops::SideEffects& sideEffects() { return effects_; }

  // Opens the store (the SQLite file in the data folder, or the configured
  // PostgreSQL database) and starts serving; returns the bound port. Throws
  // std::runtime_error (and store::StoreError) with a readable message.
  std::uint16_t start();
  // Stops serving, then closes the store: nothing acknowledged is lost.
  void stop();

  std::string origin() const { return server_.origin(); }
  const platform::ServerConfig& config() const { return server_.config(); }
  store::Store& store() { return *measured_; }
  metrics::Registry& metrics() { return metrics_; }
  // Valid between start() and stop().
  auth::AccountService& accounts() { return *accounts_; }
  core::files::FileStore& files() { return *files_; }

 private:
  void declareMetrics();
  void checkReady();
  void startFileStore();
  void startPushDelivery();

  metrics::Registry metrics_;  // outlives the routes that read it
  platform::Server server_;
  platform::ClientAddressPolicy clients_;  // who a request comes from, for per-address limits
  live::ReadRules rules_;
  std::unique_ptr<api::CallerResolver> callers_;
  bool own_callers_ = false;  // callers_ are the account service's sessions
  auth::ProfileCreator profiles_ = [](store::Store&, const auth::NewAccount&) {};
  ops::Operations operations_;
  ops::SideEffects effects_;
  std::unique_ptr<platform::DataDirLock> data_lock_;  // keeps a restore out while running
  std::unique_ptr<store::Store> store_;
  std::unique_ptr<metrics::MeasuredStore> measured_;  // store_, counted; what everything uses
  std::unique_ptr<auth::AccountService> accounts_;
  std::unique_ptr<auth::SessionEndings> session_endings_;
  std::unique_ptr<auth::GoogleSignIn> google_;
  std::unique_ptr<live::LiveQueryHub> hub_;
  std::unique_ptr<live::StoreReads> reads_;
  std::unique_ptr<core::files::FileStore> files_;
  std::unique_ptr<core::files::FileSweeper> sweeper_;
  std::unique_ptr<notify::PushDelivery> push_;  // none while delivery is off
  std::unique_ptr<notify::PushWorker> push_worker_;
};

}  // namespace quillmere
