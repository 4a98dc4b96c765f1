// ClientAddressPolicy: which client a request comes from, for limits per
// client address. That is the socket's peer, unless the peer is a reverse
// proxy named in the `trusted_proxies` setting: then it is the nearest
// address in X-Forwarded-For that is not itself such a proxy. Without the
// setting the header is ignored, so a client cannot choose its own address.
//
// Limits count per key (keyOf): an IPv4 address, or an IPv6 address's /64
// network, since one IPv6 client usually holds a whole /64.
//
// Thread-safety: immutable after construction.
#pragma once

#include <boost/asio/ip/address.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "http_types.h"

namespace quillmere::platform {

class ClientAddressPolicy {
 public:
  // Each entry is an IP address or a CIDR block ("10.0.0.0/8", "fd00::/8");
  // throws ConfigError naming a malformed one.
  explicit ClientAddressPolicy(const std::vector<std::string>& trusted_proxies = {});

  boost::asio::ip::address of(const HttpRequest& request) const;
  // The key per-address limits count under for this request's client.
  std::string keyOf(const HttpRequest& request) const { return keyOf(of(request)); }
  static std::string keyOf(const boost::asio::ip::address& address);

  bool isTrustedProxy(const boost::asio::ip::address& address) const;

  // Checks one `trusted_proxies` entry; throws ConfigError.
  static void checkEntry(std::string_view entry);

 private:
  struct Block {
    boost::asio::ip::address network;
    unsigned prefix = 0;
  };
  static Block parseBlock(std::string_view entry);
  std::vector<Block> trusted_;
};

}  // namespace quillmere::platform
