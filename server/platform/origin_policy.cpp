/*
 * Decides which browser origins may reach the API and writes the CORS headers. allows accepts
 * three cases: a request without an Origin header, one whose origin's host:port equals the Host
 * header, and one whose whole origin string is in the configured list. decorate and preflight both
 * build on allows. All comparisons are exact string matches.
 */
#include "origin_policy.h"

#include <algorithm>
#include <boost/beast/http/field.hpp>

namespace quillmere::platform {
namespace http = boost::beast::http;
namespace {

// "http://host:port" -> "host:port"; empty for anything but http(s).
std::string_view hostOf(std::string_view origin) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (origin.starts_with(scheme)) return origin.substr(scheme.size());
  }
  return {};
}

}  // namespace

OriginPolicy::OriginPolicy(std::vector<std::string> extra_origins)
    : origins_(std::move(extra_origins)) {}

bool OriginPolicy::listed(std::string_view origin) const {
  return std::find(origins_.begin(), origins_.end(), origin) != origins_.end();
}

bool OriginPolicy::allows(const HttpRequest& request) const {
  auto origin = request[http::field::origin];
  if (origin.empty()) return true;
  auto host = hostOf(origin);
  // The emptiness test stops an origin with another scheme from matching a request whose Host
  // header is empty.
  if (!host.empty() && host == request[http::field::host]) return true;
  return listed(origin);
}

void OriginPolicy::decorate(const HttpRequest& request, HttpResponse& response) const {
  auto origin = request[http::field::origin];
  // Vary: Origin goes on every API answer, allowed or not, so shared caches keep answers for
  // different origins apart.
  response.set(http::field::vary, "Origin");
  if (origin.empty() || !allows(request)) return;
  response.set(http::field::access_control_allow_origin, origin);
}

HttpResponse OriginPolicy::preflight(const HttpRequest& request) const {
  HttpResponse response{http::status::no_content, request.version()};
  decorate(request, response);
  // A refused or origin-less preflight still gets 204, but without the allow headers, so the
  // browser does not send the call; max-age 600 lets a browser reuse an allowed preflight for ten
  // minutes.
  if (allows(request) && !request[http::field::origin].empty()) {
    response.set(http::field::access_control_allow_methods, "POST, GET, OPTIONS");
    response.set(http::field::access_control_allow_headers, "Content-Type, Authorization");
    response.set(http::field::access_control_max_age, "600");
  }
  return response;
}

}  // namespace quillmere::platform
