/*
 * Turns the Authorization header into a Caller: a "Bearer " value goes to fromToken, and anything
 * else yields a default Caller.
 */
#include "caller_resolver.h"

#include <boost/beast/http/field.hpp>

namespace quillmere::live {

Caller CallerResolver::fromRequest(const platform::HttpRequest& request) const {
  constexpr std::string_view kScheme = "Bearer ";
  std::string_view header = request[boost::beast::http::field::authorization];
  if (!header.starts_with(kScheme)) return {};
  return fromToken(header.substr(kScheme.size()));
}

}  // namespace quillmere::live
