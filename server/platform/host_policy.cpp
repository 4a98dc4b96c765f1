/*
 * Decides whether a request's Host header names this server. hostName strips the port or IPv6
 * brackets and lower-cases the name. allows accepts loopback names, IP addresses and configured
 * names, which the constructor lower-cases once so all comparisons ignore case.
 */
#include "host_policy.h"

#include <algorithm>
#include <boost/asio/ip/address.hpp>
#include <cctype>

#include "ascii_text.h"

namespace quillmere::platform {
namespace {

bool isIpAddress(const std::string& name) {
  boost::system::error_code error;
  boost::asio::ip::make_address(name, error);
  return !error;
}

bool matches(std::string_view name, std::string_view allowed) {
  if (allowed.starts_with("*.")) {
    auto suffix = allowed.substr(1);  // ".example.org"
    // "*.example.org" matches "a.example.org" but not "example.org" itself, because the name must
    // be longer than ".example.org" as well as end with it.
    return name.size() > suffix.size() && name.ends_with(suffix);
  }
  return name == allowed;
}

}  // namespace

HostPolicy::HostPolicy(std::vector<std::string> allowed_hosts) {
  for (const auto& host : allowed_hosts) allowed_.push_back(platform::asciiLower(host));
}

std::string HostPolicy::hostName(std::string_view host_header) {
  std::string_view name = host_header;
  if (name.starts_with('[')) {
    auto close = name.find(']');
    // An opening bracket without a closing one yields an empty name, which allows refuses.
    name = close == std::string_view::npos ? std::string_view{} : name.substr(1, close - 1);
  } else if (auto colon = name.find(':'); colon != std::string_view::npos) {
    name = name.substr(0, colon);
  }
  // "localhost." names the same host as "localhost".
  if (name.ends_with('.')) name.remove_suffix(1);
  return platform::asciiLower(name);
}

bool HostPolicy::allows(const HttpRequest& request) const {
  auto header = request.find(boost::beast::http::field::host);
  if (header == request.end()) return true;
  auto name = hostName(header->value());
  if (name.empty()) return false;
  if (name == "localhost" || name.ends_with(".localhost") || isIpAddress(name)) return true;
  return std::ranges::any_of(allowed_, [&](const auto& allowed) { return matches(name, allowed); });
}

}  // namespace quillmere::platform
