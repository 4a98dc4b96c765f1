/*
 * Composes the HTTP server. Routes, body limits and WebSocket routes are gathered in members
 * first. start then creates the HttpServer, hands it the slow paths and WebSocket routes, and
 * binds the socket. handle is the single entry point for requests. It applies the host check, then
 * exact public routes, then assets for paths outside /v1/, then the origin check, preflight, exact
 * API routes and prefix routes. stop does nothing once the server is gone, so the destructor can
 * call it after an explicit stop.
 */
#include "server.h"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <system_error>

#include "asset_http.h"
#include "json_error.h"

namespace quillmere::platform {

EntryDocumentSettings entrySettingsFor(const ServerConfig& config, std::string backend_origin) {
  return {.backend_origin = std::move(backend_origin),
          .connect_hosts = config.csp_connect_hosts,
          .media_hosts = config.csp_media_hosts,
          .upgrade_insecure_requests = config.csp_upgrade_insecure_requests};
}

// Members initialise in declaration order, so config_ has already been moved in when site_ and the
// policies read it; the entry settings get an empty backend origin.
Server::Server(ServerConfig config, const assets::AssetTable& assets)
    : config_(std::move(config)),
      site_(assets, entrySettingsFor(config_, "")),
      origins_(config_.cors_origins),
      hosts_(config_.allowed_hosts) {
  if (config_.data_dir.empty()) config_.data_dir = defaultDataDir();
}

Server::~Server() { stop(); }

std::uint16_t Server::start() {
  // The data folder is prepared before the HTTP server exists, so a failure there throws before
  // any socket is bound.
  prepareDataDir(config_.data_dir);

  http_ = std::make_unique<HttpServer>([this](const HttpRequest& r) { return handle(r); },
                                       config_.threads, limits_);
  // Only requests whose path, with the query removed, exactly matches a slow path run on workers;
  // with none registered, no worker dispatch is set up.
  if (!slow_api_paths_.empty()) {
    http_->runOffIoThreads(
        [this](const HttpRequest& r) {
          auto target = r.target();
          return slow_api_paths_.contains(target.substr(0, target.find('?')));
        },
        config_.threads);
  }
  for (const auto& route : websocket_routes_) {
    http_->addWebSocketRoute(
        route.path, route.handler,
        [this](const HttpRequest& r) { return hosts_.allows(r) && origins_.allows(r); },
        route.limits);
  }
  port_ = http_->start(config_.listen_address, config_.port);
  spdlog::info("server: serving on {} (data in {})", origin(), config_.data_dir.string());
  return port_;
}

void Server::stop() {
  if (!http_) return;
  http_->stop();
  http_.reset();
  spdlog::info("server: stopped");
}

std::string Server::origin() const {
  auto host = config_.listen_address;
  if (host == "0.0.0.0") host = "127.0.0.1";
  if (host == "::") host = "::1";
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return "http://" + host + ":" + std::to_string(port_);
}

void Server::addApiRoute(std::string path, HttpHandler handler) {
  api_routes_[std::move(path)] = std::move(handler);
}

void Server::addSlowApiRoute(std::string path, HttpHandler handler) {
  // The path is copied into the slow set before it is moved into the route map.
  slow_api_paths_.insert(path);
  addApiRoute(std::move(path), std::move(handler));
}

void Server::addApiPrefixRoute(std::string prefix, HttpHandler handler) {
  api_prefix_routes_.emplace_back(std::move(prefix), std::move(handler));
}

void Server::addPublicRoute(std::string path, HttpHandler handler) {
  public_routes_[std::move(path)] = std::move(handler);
}

void Server::setBodyLimit(std::string path, std::size_t bytes) {
  limits_.body_limits_by_path[std::move(path)] = bytes;
}

void Server::addWebSocketRoute(std::string path, std::shared_ptr<WebSocketHandler> handler,
                               WebSocketLimits limits) {
  websocket_routes_.push_back({std::move(path), std::move(handler), limits});
}

std::size_t Server::openConnections() const { return http_ ? http_->openConnections() : 0; }

HttpResponse Server::handle(const HttpRequest& request) const {
  auto target = request.target();
  auto path = target.substr(0, target.find('?'));
  namespace http = boost::beast::http;
  // The host check runs first, for public routes and assets as well as for the API.
  if (!hosts_.allows(request)) {
    // 421: this server does not answer for that name.
    return jsonError(http::status::misdirected_request, "permission-denied",
                     "This server does not answer to that host name.");
  }
  if (auto route = public_routes_.find(path); route != public_routes_.end()) {
    // HEAD is passed to the same handler as GET.
    if (request.method() == http::verb::get || request.method() == http::verb::head) {
      return route->second(request);
    }
    HttpResponse refused{http::status::method_not_allowed, 11};
    refused.set(http::field::allow, "GET, HEAD");
    refused.set(http::field::content_type, "text/plain; charset=utf-8");
    refused.body() = "Method not allowed";
    return refused;
  }
  // Every path outside /v1/ that no public route took is served from the asset site, without an
  // origin check.
  if (!path.starts_with("/v1/")) return serveAsset(site_, request, previews_);

  if (!origins_.allows(request)) {
    return jsonError(http::status::forbidden, "permission-denied",
                     "This origin may not call the API.");
  }
  // OPTIONS is answered only after the origin check, so a refused origin gets 403 rather than a
  // preflight answer, and OPTIONS never reaches a handler.
  if (request.method() == http::verb::options) return origins_.preflight(request);
  const HttpHandler* handler = nullptr;
  if (auto route = api_routes_.find(path); route != api_routes_.end()) {
    handler = &route->second;
  } else {
    // The loop does not stop at the first match, so when several prefixes match, the last one
    // added wins.
    for (const auto& [prefix, prefixed] : api_prefix_routes_) {
      if (path.starts_with(prefix)) handler = &prefixed;
    }
  }
  auto response = handler ? (*handler)(request)
                          : jsonError(http::status::not_found, "not-found", "No such endpoint.");
  // CORS headers are added to not-found answers too; the 403 and preflight answers return earlier,
  // and preflight adds its own headers.
  origins_.decorate(request, response);
  return response;
}

}  // namespace quillmere::platform
