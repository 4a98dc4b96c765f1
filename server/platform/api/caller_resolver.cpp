/*
 * Pulls the bearer token out of a request's Authorization header and hands it to the resolver's
 * fromToken.
 */
#include "caller_resolver.h"

#include <boost/beast/http/field.hpp>

namespace quillmere::api {

std::string_view bearerToken(const platform::HttpRequest& request) {
  constexpr std::string_view kScheme = "Bearer ";
  std::string_view header = request[boost::beast::http::field::authorization];
  // The scheme match is case-sensitive and needs exactly one space, so "bearer x" yields no token.
  if (!header.starts_with(kScheme)) return {};
  return header.substr(kScheme.size());
}

Caller CallerResolver::fromRequest(const platform::HttpRequest& request) const {
  auto token = bearerToken(request);
  // Without a token, fromToken is never called and the result is the default signed-out Caller.
  if (token.empty()) return {};
  return fromToken(token);
}

}  // namespace quillmere::api
