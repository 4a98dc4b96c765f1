// HostPolicy: which Host names the server answers to. A page on another site
// whose name was pointed at a loopback address (DNS rebinding) reaches this
// server with its own name in the Host header; refusing unknown names keeps
// such a page from using the server as a visitor.
//
// Answered: loopback names ("localhost", "*.localhost"), any IP address
// written as such (a rebinding page always comes by name), the configured
// names (`server.allowed_hosts`, "*.example.org" allowing any name below),
// and requests without a Host header (not sent by a browser).
//
// Thread-safety: immutable after construction.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "http_types.h"

namespace quillmere::platform {

class HostPolicy {
 public:
  explicit HostPolicy(std::vector<std::string> allowed_hosts = {});

  bool allows(const HttpRequest& request) const;
  // The name part of a Host header value, lower-cased and without the port
  // or an IPv6 address's brackets.
  static std::string hostName(std::string_view host_header);

 private:
  std::vector<std::string> allowed_;
};

}  // namespace quillmere::platform
