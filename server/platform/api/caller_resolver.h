// CallerResolver: turns what a request carries (a bearer token) into the
// Caller the read rules judge. Sign-in supplies the real one; until a session
// is found, or without sign-in, every caller is a signed-out visitor.
//
// Thread-safety: implementations are called from any thread concurrently.
#pragma once

#include <string_view>

#include "caller.h"
#include "platform/http_types.h"

namespace quillmere::api {

class CallerResolver {
 public:
  virtual ~CallerResolver() = default;
  // The caller a session token belongs to; a signed-out visitor for an
  // unknown, expired or empty token.
  virtual Caller fromToken(std::string_view token) const = 0;

  // From an API request's "Authorization: Bearer <token>" header.
  Caller fromRequest(const platform::HttpRequest& request) const;
};

// The token of a request's "Authorization: Bearer <token>" header; empty without one.
std::string_view bearerToken(const platform::HttpRequest& request);

// No sessions at all: everyone is a signed-out visitor.
class AnonymousCallers : public CallerResolver {
 public:
  Caller fromToken(std::string_view) const override { return {}; }
};

}  // namespace quillmere::api
