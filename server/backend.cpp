/*
 * Assembles the server process: the document store, accounts and sign-in, read rules, operations,
 * live queries, files, push delivery and metrics. The constructor registers only what needs no
 * store: rules, effects, operations and metric declarations. start prepares and locks the data
 * folder, opens the store, builds every store-backed service on the MeasuredStore, adds routes and
 * starts the HTTP server. Callbacks set in the constructor capture this and test accounts_, push_
 * and hub_, which exist only between start and stop. stop releases services roughly in the reverse
 * order of start.
 */
#include "backend.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "admin/admin_operations.h"
#include "ai/ai_operations.h"
#include "city/city_chat.h"
#include "core/discussion/discussion_operations.h"
#include "core/experience/experience.h"
#include "core/files/file_bytes.h"
#include "core/ideas/idea_operations.h"
#include "core/ideas/idea_page_preview.h"
#include "core/interface_query_fields.h"
#include "core/notifications/notification_operations.h"
#include "core/operations/registration_check.h"
#include "core/ops_support/rate_limit.h"
#include "core/ops_support/stored_address.h"
#include "core/profile_services.h"
#include "core/profiles/create_profile.h"
#include "core/read_rules.h"
#include "core/tasks/task_operations.h"
#include "notify/announcements.h"
#include "notify/push_operations.h"
#include "notify/push_queue.h"
#include "notify/vapid_key_file.h"
#include "platform/auth/auth_collections.h"
#include "platform/auth/auth_routes.h"
#include "platform/auth/secrets.h"
#include "platform/metrics/monitoring_routes.h"
#include "platform/store/postgres_store.h"
#include "platform/store/sqlite_store.h"

namespace quillmere {
namespace {

// The e-mailed password-reset page posts back from the public address, which
// a reverse proxy may serve under another host name than the one it forwards.
platform::ServerConfig withPublicOrigin(platform::ServerConfig config) {
  const auto& url = config.auth.public_url;
  auto scheme_end = url.find("://");
  if (scheme_end != std::string::npos) {
    auto origin = url.substr(0, url.find('/', scheme_end + 3));
    if (std::find(config.cors_origins.begin(), config.cors_origins.end(), origin) ==
        config.cors_origins.end()) {
      config.cors_origins.push_back(origin);
    }
  }
  return config;
}

}  // namespace

// Clients' reads build indexes only over the fields the interface queries
// and those the configuration adds.
store::IndexPolicy clientIndexPolicy(const platform::ServerConfig& config) {
  store::IndexPolicy policy;
  // The configured fields are added to the ones the interface queries.
  policy.fields = core::interfaceQueryFields();
  policy.fields.insert(config.store_index_fields.begin(), config.store_index_fields.end());
  return policy;
}

std::unique_ptr<store::Store> openStore(const platform::ServerConfig& config) {
  // A non-empty PostgreSQL connection string wins. Otherwise the store is SQLite in
  // data_dir/quillmere.db, in full or normal synchronous mode as configured.
  if (!config.store_postgres.empty()) {
    spdlog::info("store: documents in PostgreSQL");
    store::PostgresStoreOptions options;
    options.client_indexes = clientIndexPolicy(config);
    return std::make_unique<store::PostgresStore>(config.store_postgres, options);
  }
  store::SqliteStoreOptions options;
  options.client_indexes = clientIndexPolicy(config);
  options.synchronous = config.store_synchronous_full
                            ? store::SqliteStoreOptions::Synchronous::kFull
                            : store::SqliteStoreOptions::Synchronous::kNormal;
  return std::make_unique<store::SqliteStore>(config.data_dir / "quillmere.db", options);
}

// clients_ reads server_.config(), so server_ must come before clients_ in the class's member
// declarations, since members are built in that order.
Backend::Backend(platform::ServerConfig config, const assets::AssetTable& assets)
    : server_(withPublicOrigin(std::move(config)), assets),
      clients_(server_.config().trusted_proxies) {
  core::addReadRules(rules_);
  // The server's own records are never read through the API.
  for (auto collection : auth::kAllCollections) rules_.hide(std::string(collection));
  rules_.hide("rateLimits");
  // These install hooks into effects_ that operations call; queuePushNotification is wrapped
  // further down, after installPushQueue has set it.
  core::notifications::installNotifications(effects_);
  core::experience::installExperienceAwards(effects_);
  notify::installPushQueue(effects_);
  auto gateway = ai::addAiOperations(operations_, server_.config());
  gateway->setCallObserver(
      [this, provider = server_.config().ai.provider](std::string_view outcome) {
        metrics_.add("quillmere_ai_calls_total",
                     {{"provider", provider}, {"outcome", std::string(outcome)}});
      });
  // On PostgreSQL, the budget is counted in the store under "ai-calls" over a one-hour window
  // (3,600,000 ms).
  if (!server_.config().store_postgres.empty()) {
    // Servers sharing the database share each account's hourly AI budget.
    gateway->setSharedLimit([](const std::string& account, unsigned per_hour) {
      return core::ops_support::checkRateLimit(account, "ai-calls", static_cast<int>(per_hour),
                                               std::int64_t{3'600'000});
    });
  }
  core::addIdeaOperations(operations_);
  core::notifications::addNotificationOperations(operations_);
  core::addTaskOperations(operations_);
  core::addDiscussionOperations(operations_);
  admin::addAdminOperations(operations_);
  city::addCityChatOperations(operations_);
  notify::addAnnouncementOperations(operations_);
  notify::addPushOperations(
      operations_, {.public_key = [this] { return push_ ? push_->publicKey() : std::string(); },
                    .allow_loopback_endpoints = server_.config().push.allow_loopback_endpoints});
  core::addProfileServices(operations_, server_, server_.config());
  core::requireManifestRegistrations(operations_);
  profiles_ = core::profileCreator(core::profileSettingsFrom(server_.config()));
  // The earlier hook is copied out and called first, so queuing still happens and each queued
  // request is then counted.
  auto queue_push = effects_.queuePushNotification;
  effects_.queuePushNotification = [this, queue_push](const ops::CallContext& ctx,
                                                      const core::ops_support::PushRequest& push) {
    queue_push(ctx, push);
    metrics_.add("quillmere_push_requests_queued_total");
  };
  // Moderation ends sessions through the account service, which exists once started.
  effects_.endSessions = [this](const std::string& uid) {
    // accounts_ is null before start and after stop; ending sessions and removing sign-ins are
    // then skipped.
    if (accounts_) accounts_->sessions().revokeAll(uid);
  };
  effects_.removeSignIn = [this](const std::string& uid) {
    if (accounts_) accounts_->deleteAccount(uid);
  };
  declareMetrics();
}

// Declares every metric name recorded in this file. The gauges read server_, hub_ and store_ at
// scrape time, and the last two report 0 while they are null.
void Backend::declareMetrics() {
  metrics_.declareCounter("quillmere_operation_calls_total", "Operation calls, by operation.");
  metrics_.declareCounter("quillmere_operation_errors_total",
                          "Operation calls answered with an error, by operation and status.");
  metrics_.declareHistogram("quillmere_operation_seconds", "Time to answer an operation call.",
                            metrics::Registry::latencyBuckets());
  metrics_.declareCounter("quillmere_ai_calls_total",
                          "AI provider calls, by provider and outcome.");
  metrics_.declareCounter("quillmere_push_requests_queued_total",
                          "Push notification requests queued for delivery.");
  metrics_.declareCounter("quillmere_push_deliveries_total",
                          "Push delivery attempts, by outcome (sent, retry, failed, gone).");
  metrics_.declareGauge("quillmere_connections", "Open HTTP and WebSocket connections.",
                        [this] { return static_cast<double>(server_.openConnections()); });
  metrics_.declareGauge("quillmere_live_listeners", "Live queries being followed.",
                        [this] { return hub_ ? static_cast<double>(hub_->listenerCount()) : 0.0; });
  metrics_.declareGauge(
      "quillmere_live_result_bytes",
      "About how much memory the results kept for live listeners take (live.max_total_result_mb).",
      [this] { return hub_ ? static_cast<double>(hub_->resultBytes()) : 0.0; });
  metrics_.declareGauge("quillmere_store_bytes", "The document store's size on disk.", [this] {
    if (!store_) return 0.0;
    // PostgreSQL reports its own database size. For SQLite, the database file and its -wal and
    // -shm files are summed, and a missing file adds nothing because its error is ignored.
    if (auto* postgres = dynamic_cast<store::PostgresStore*>(store_.get())) {
      return static_cast<double>(postgres->databaseBytes());
    }
    std::uint64_t bytes = 0;
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::error_code ignored;
      auto size = std::filesystem::file_size(
          server_.config().data_dir / (std::string("quillmere.db") + suffix), ignored);
      if (!ignored) bytes += size;
    }
    return static_cast<double>(bytes);
  });
}

void Backend::checkReady() {
  // Any read proves the store answers; this document never exists.
  measured_->get(store::DocumentPath::parse("users/readiness-probe"));
}

Backend::~Backend() { stop(); }

std::uint16_t Backend::start() {
  const auto& config = server_.config();
  // The data folder is prepared and locked in shared mode before the store is opened inside it.
  platform::prepareDataDir(config.data_dir);
  data_lock_ = std::make_unique<platform::DataDirLock>(config.data_dir,
                                                       platform::DataDirLock::Mode::kShared);
  store_ = openStore(config);
  measured_ = std::make_unique<metrics::MeasuredStore>(*store_, metrics_);

  // Reads the configuration at each call and falls back to the server's own origin when no public
  // URL is set.
  auto public_base = [this] {
    const auto& url = server_.config().auth.public_url;
    return url.empty() ? server_.origin() : url;
  };
  accounts_ = std::make_unique<auth::AccountService>(
      *measured_,
      auth::AccountSettings{
          .session_days = config.auth.session_days,
          .guest_email_domain = config.auth.guest_email_domain,
          .link_base = public_base,
          .shared_store = !config.store_postgres.empty(),
          .limits = {.calls_per_address_per_minute = config.auth.calls_per_address_per_minute,
                     .sign_in_failures_per_address = config.auth.sign_in_failures_per_address,
                     .reset_mails_per_hour = config.auth.reset_mails_per_hour,
                     .guests_per_address_per_hour = config.auth.guests_per_address_per_hour},
          // The operations' limiter: counted in the store where servers share it (see below).
          .rate_check =
              [](const std::string& key, int max_count, std::int64_t window_ms) {
                // Counted under "account" in the operations' limiter, which shareRateLimits later
                // backs with the store when servers share it.
                return core::ops_support::checkRateLimit(key, "account", max_count, window_ms);
              }},
      auth::makeMailer(config, auth::systemClock()), profiles_);
  google_ = std::make_unique<auth::GoogleSignIn>(
      *measured_, *accounts_,
      auth::OidcSettings{config.auth.google_issuer, config.auth.google_client_id,
                         config.auth.google_client_secret},
      public_base);
  // A resolver set from outside is kept. Otherwise one backed by this account service is made, and
  // own_callers_ records that stop must release it and that a later start must make it again.
  if (!callers_ || own_callers_) {
    callers_ = std::make_unique<auth::SessionCallerResolver>(*accounts_);
    own_callers_ = true;
  }
  auth::addAuthRoutes(
      server_, *accounts_, *google_,
      [this, public_base] {
        // The interface may run from this server, its public address or a
        // configured origin.
        std::vector<std::string> origins{server_.origin()};
        auto base = public_base();
        if (auto path = base.find('/', base.find("://") + 3); path != std::string::npos) {
          base.resize(path);
        }
        if (base != origins.front()) origins.push_back(base);
        for (const auto& origin : server_.config().cors_origins) origins.push_back(origin);
        return origins;
      },
      clients_);

  const auto& live = config.live;
  // Megabyte settings become bytes by a shift of 20; for example, 64 gives 67,108,864.
  live::LiveLimits live_limits{
      .max_result_documents = live.max_result_documents,
      .max_result_bytes = std::size_t{live.max_result_mb} << 20,
      .max_total_result_bytes = std::size_t{live.max_total_result_mb} << 20,
      .max_account_result_bytes = std::size_t{live.max_account_result_mb} << 20,
      .listeners_per_connection = live.listeners_per_connection,
      .listeners_per_account = live.listeners_per_account,
      .connections_per_address = live.connections_per_address,
      .connections_per_account = live.connections_per_account,
      .max_connections = live.max_connections};
  hub_ = std::make_unique<live::LiveQueryHub>(*measured_, rules_, live_limits);
  reads_ = std::make_unique<live::StoreReads>(*measured_, rules_, *callers_);

  server_.addApiRoute("/v1/get", [this](const auto& request) { return reads_->get(request); });
  server_.addApiRoute("/v1/query", [this](const auto& request) { return reads_->query(request); });
  auto call = [this](const platform::HttpRequest& request) {
    auto target = request.target();
    // Drops the query string, then the operation prefix; for example, the prefix followed by
    // "createTask?x=1" gives "createTask".
    auto name = target.substr(0, target.find('?')).substr(ops::Operations::kPathPrefix.size());
    auto started = std::chrono::steady_clock::now();
    auto response = operations_.call(name, request, *measured_, *callers_, effects_);
    // Only registered names become labels: callers choose the path.
    metrics::Labels labels{{"operation", operations_.has(name) ? std::string(name) : "unknown"}};
    // The time covers the whole operations_.call, including reads and writes through the measured
    // store.
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    metrics_.add("quillmere_operation_calls_total", labels);
    metrics_.observe("quillmere_operation_seconds", labels, took.count());
    // Error statuses of 400 and above are counted a second time, with a status label added to the
    // operation label.
    if (response.result_int() >= 400) {
      labels.emplace_back("status", std::to_string(response.result_int()));
      metrics_.add("quillmere_operation_errors_total", labels);
    }
    return response;
  };
  server_.addApiPrefixRoute(std::string(ops::Operations::kPathPrefix), call);
  // An announcement to everyone writes a notification per user: it runs on a
  // worker thread so the I/O threads keep answering meanwhile.
  server_.addSlowApiRoute(std::string(ops::Operations::kPathPrefix) + "createAnnouncement", call);
  // The file store and push delivery are built after callers_ and measured_, which both need.
  startFileStore();
  startPushDelivery();
  metrics::addMonitoringRoutes(server_, metrics_, [this] { checkReady(); });
  // The handler is shared with the ended-session listener below, which keeps it alive for as long
  // as the listener is set.
  auto live_socket =
      std::make_shared<live::LiveSocketHandler>(*hub_, *callers_, live_limits, clients_);
  // Live connections signed in with a session that ends sign out at once.
  accounts_->sessions().setEndedListener(
      [live_socket](const std::string& uid) { live_socket->accountChanged(uid); });
  // Live connections of an account made or unmade an administrator are
  // resolved again; on a database other server processes share, their
  // sign-outs reach this one's live connections the same way.
  const bool shared_store = !server_.config().store_postgres.empty();
  // SessionEndings is given shared_store, which is true only on PostgreSQL.
  session_endings_ =
      std::make_unique<auth::SessionEndings>(*measured_, accounts_->sessions(), shared_store);
  // Per-account limits count the calls made on every server.
  if (shared_store) core::ops_support::shareRateLimits(measured_.get());
  // The socket route is added after its ended-session listener is set.
  server_.addWebSocketRoute("/v1/live", std::move(live_socket));
  // Shared links to an idea's public square preview the idea; a store that
  // fails here only costs the preview, never the page.
  server_.setPagePreviews([this](std::string_view path) -> std::optional<platform::PagePreview> {
    // Any exception from the store is logged and turns into no preview.
    try {
      return core::publicSquarePreview(*measured_, path);
    } catch (const std::exception& error) {
      spdlog::warn("page preview: {}", error.what());
      return std::nullopt;
    }
  });
  // Returns the port the HTTP server reports from server_.start.
  return server_.start();
}

// Files live in the data folder beside the SQLite file, or in the PostgreSQL
// database that every server shares.
void Backend::startFileStore() {
  const auto& config = server_.config();
  std::unique_ptr<core::files::FileBytes> bytes;
  // Without PostgreSQL, file bytes go to data_dir/files; otherwise they go to the shared database.
  if (config.store_postgres.empty()) {
    bytes = std::make_unique<core::files::DiskFileBytes>(config.data_dir / "files");
  } else {
    bytes = std::make_unique<core::files::PostgresFileBytes>(config.store_postgres);
  }
  // A configured max_mb of 0 is raised to 1, and megabytes become bytes; for example, 10 gives
  // 10,485,760. sweep_hours becomes milliseconds.
  core::files::FileSettings settings{
      .max_bytes = std::size_t{std::max(1u, config.files.max_mb)} * 1024 * 1024,
      .grace_ms = std::int64_t{config.files.sweep_hours} * 3'600'000};
  files_ = std::make_unique<core::files::FileStore>(*measured_, rules_, *callers_, std::move(bytes),
                                                    settings);
  // A little over the limit still reaches the store, which answers with a
  // clear message; far larger bodies are cut off by the HTTP layer.
  server_.setBodyLimit("/v1/files", settings.max_bytes + 1024 * 1024);
  server_.addSlowApiRoute("/v1/files",
                          [this](const auto& request) { return files_->upload(request); });
  server_.addApiPrefixRoute(std::string(core::ops_support::kFileRoute),
                            [this](const auto& request) { return files_->download(request); });
  // The sweeper is given the file store and an interval of one hour.
  sweeper_ = std::make_unique<core::files::FileSweeper>(*files_, std::chrono::hours(1));
}

// Queued pushes go out from every server; the claims keep each request to one.
// Without its key (an unreadable file) the server runs on and queues stay.
void Backend::startPushDelivery() {
  const auto& config = server_.config();
  // With push off, push_ stays null, and the public key callback answers "".
  if (!config.push.enabled) return;
  // An empty key_file setting uses the default key file name inside the data folder.
  auto key_file = config.push.key_file.empty() ? config.data_dir / notify::kVapidKeyFileName
                                               : config.push.key_file;
  try {
    notify::PushDeliverySettings settings{
        .subject = config.push.subject,
        .max_attempts = config.push.max_attempts,
        .first_retry = std::chrono::seconds(config.push.retry_seconds),
        .allow_loopback_endpoints = config.push.allow_loopback_endpoints};
    push_ = std::make_unique<notify::PushDelivery>(
        *measured_, notify::loadOrCreateVapidKey(key_file), settings, auth::randomToken(9));
  } catch (const std::exception& error) {
    spdlog::error("push: delivery is off: {}", error.what());
    return;
  }
  // The observer is set before the worker is created, so deliveries made by the worker are
  // counted.
  push_->setObserver([this](std::string_view outcome) {
    metrics_.add("quillmere_push_deliveries_total", {{"outcome", std::string(outcome)}});
  });
  push_worker_ = std::make_unique<notify::PushWorker>(*measured_, *push_, std::chrono::seconds(5));
}

void Backend::stop() {
  // The HTTP server stops first, so no request reaches a service while it is being released.
  server_.stop();
  push_worker_.reset();
  push_.reset();
  sweeper_.reset();
  files_.reset();
  session_endings_.reset();
  // The shared limiter was handed measured_, so it is unshared before measured_ goes.
  core::ops_support::unshareRateLimits(measured_.get());
  if (accounts_) accounts_->sessions().setEndedListener(nullptr);  // before the hub goes
  hub_.reset();
  reads_.reset();
  google_.reset();
  // Only a resolver made by start is released; one set from outside stays.
  if (own_callers_) callers_.reset();
  accounts_.reset();
  // measured_ wraps *store_ and is released before it; the data folder lock is released last,
  // after the store has closed.
  measured_.reset();
  store_.reset();
  data_lock_.reset();
}

}  // namespace quillmere
