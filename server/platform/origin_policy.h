// OriginPolicy: which web origins may call the API and open live
// connections. The server's own origin always may (a page it served, which
// includes the desktop window's); others only when configured.
//
// Thread-safety: immutable after construction.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "http_types.h"

namespace quillmere::platform {

class OriginPolicy {
 public:
  explicit OriginPolicy(std::vector<std::string> extra_origins = {});

  // True for a request without an Origin (not sent by a browser page), one
  // from the host it was sent to, or an allowed origin.
  bool allows(const HttpRequest& request) const;

  // Adds the CORS answer headers for an allowed cross-origin request.
  void decorate(const HttpRequest& request, HttpResponse& response) const;

  // The answer to a CORS preflight (OPTIONS) request.
  HttpResponse preflight(const HttpRequest& request) const;

 private:
  bool listed(std::string_view origin) const;
  std::vector<std::string> origins_;
};

}  // namespace quillmere::platform
