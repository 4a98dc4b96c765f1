/*
 * Builds the plain-text answers of the monitoring endpoints and decides who may read the metrics.
 * addMonitoringRoutes registers three public routes on the server. The liveness route always
 * answers 200. The readiness route runs the supplied check and turns a thrown std::exception into
 * 503. The metrics route is closed first by the "off" setting and then by mayReadMetrics, which
 * checks the caller's address or bearer token. That route keeps references to the server's config
 * and to the registry, so both must outlive the server's serving.
 */
#include "monitoring_routes.h"

#include <spdlog/spdlog.h>

#include <boost/beast/http/field.hpp>

namespace quillmere::metrics {
namespace {

namespace http = boost::beast::http;
using platform::HttpRequest;
using platform::HttpResponse;

HttpResponse text(http::status status, std::string body,
                  std::string_view type = "text/plain; charset=utf-8") {
  // 11 is HTTP/1.1 in Beast's version encoding; no-store keeps caches from replaying a health or
  // metrics answer after the state has changed.
  HttpResponse response{status, 11};
  response.set(http::field::content_type, type);
  response.set(http::field::cache_control, "no-store");
  response.body() = std::move(body);
  return response;
}

bool fromLoopback(const HttpRequest& request) {
  const auto& peer = request.peer;
  if (peer.is_v6() && peer.to_v6().is_v4_mapped()) {
    return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, peer.to_v6()).is_loopback();
  }
  return peer.is_loopback();
}

// Compares in time independent of where the texts differ.
bool sameSecret(std::string_view given, std::string_view expected) {
  // Different lengths return at once; for equal lengths every byte pair is XORed into difference,
  // so the loop always runs to the end, wherever the first mismatch is.
  if (given.size() != expected.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < given.size(); ++i) {
    difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
  }
  return difference == 0;
}

}  // namespace

bool mayReadMetrics(const platform::ServerConfig& config, const HttpRequest& request) {
  const auto& access = config.metrics_access;
  // Any setting other than "open", "loopback" or "token", including "off", denies.
  if (access == "open") return true;
  if (access == "loopback") return fromLoopback(request);
  if (access == "token") {
    constexpr std::string_view kScheme = "Bearer ";
    std::string_view header = request[http::field::authorization];
    // An empty configured token denies every caller, so an unset token never matches "Bearer "
    // with nothing after it; for "Bearer abc" only "abc" is compared with the token.
    return !config.metrics_token.empty() && header.starts_with(kScheme) &&
           sameSecret(header.substr(kScheme.size()), config.metrics_token);
  }
  return false;
}

void addMonitoringRoutes(platform::Server& server, const Registry& registry,
                         std::function<void()> check_ready) {
  server.addPublicRoute("/healthz",
                        [](const HttpRequest&) { return text(http::status::ok, "ok\n"); });
  // check_ready is moved into the lambda, so the route owns the callable for as long as it is
  // registered.
  server.addPublicRoute("/readyz", [check_ready = std::move(check_ready)](const HttpRequest&) {
    try {
      check_ready();
      return text(http::status::ok, "ready\n");
    } catch (const std::exception& error) {
      // The reason goes to the log only: it may name hosts or databases.
      spdlog::warn("readiness: not ready: {}", error.what());
      return text(http::status::service_unavailable, "not ready\n");
    }
  });
  const auto& config = server.config();
  server.addPublicRoute("/metrics", [&config, &registry](const HttpRequest& request) {
    // "off" is tested before mayReadMetrics and answers 404, so the endpoint then looks like an
    // unknown path rather than a forbidden one.
    if (config.metrics_access == "off") return text(http::status::not_found, "Not found\n");
    if (!mayReadMetrics(config, request)) {
      return text(http::status::forbidden, "The metrics are not open to this caller.\n");
    }
    return text(http::status::ok, registry.render(), "text/plain; version=0.0.4; charset=utf-8");
  });
}

}  // namespace quillmere::metrics
