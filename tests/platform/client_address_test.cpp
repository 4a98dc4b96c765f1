#include "platform/client_address.h"

#include <gtest/gtest.h>

#include <boost/beast/http/field.hpp>

#include "platform/config.h"

namespace quillmere::platform {
namespace {

namespace http = boost::beast::http;
namespace ip = boost::asio::ip;

HttpRequest requestFrom(std::string_view peer, std::vector<std::string_view> forwarded = {}) {
  HttpRequest request{{http::verb::post, "/v1/auth/signIn", 11}, ip::make_address(peer)};
  for (auto value : forwarded) request.insert("X-Forwarded-For", value);
  return request;
}

// A client must not be able to choose the address it is counted under: the
// header counts only when a configured proxy sent it, and only as far as the
// proxies vouch for it.
TEST(ClientAddressPolicy, ForwardedForCountsOnlyFromTrustedProxies) {
  ClientAddressPolicy policy({"10.0.0.0/8", "192.0.2.7", "fd00::/8"});
  struct Case {
    std::string_view peer;
    std::vector<std::string_view> forwarded;
    std::string_view client;
  };
  const Case cases[] = {
      {"203.0.113.9", {}, "203.0.113.9"},
      {"203.0.113.9", {"198.51.100.1"}, "203.0.113.9"},  // not from a proxy: ignored
      {"10.1.2.3", {"198.51.100.1"}, "198.51.100.1"},
      {"192.0.2.7", {"198.51.100.1:5123"}, "198.51.100.1"},
      // A client's own header comes first; the proxies append after it.
      {"10.1.2.3", {"6.6.6.6, 198.51.100.1, 10.9.9.9"}, "198.51.100.1"},
      {"10.1.2.3", {"6.6.6.6", "198.51.100.1"}, "198.51.100.1"},  // two header lines
      {"192.0.2.8", {"198.51.100.1"}, "192.0.2.8"},               // a neighbour, not the proxy
      {"10.1.2.3", {"not an address"}, "10.1.2.3"},
      {"10.1.2.3", {}, "10.1.2.3"},
      {"fd00::1", {"[2001:db8::5]:443"}, "2001:db8::5"},
      {"::ffff:10.1.2.3", {"198.51.100.1"}, "198.51.100.1"},  // IPv4 on a dual-stack socket
  };
  for (const auto& c : cases) {
    EXPECT_EQ(policy.of(requestFrom(c.peer, c.forwarded)).to_string(), c.client)
        << c.peer << " forwarding " << (c.forwarded.empty() ? "" : c.forwarded.front());
  }
  EXPECT_EQ(ClientAddressPolicy().of(requestFrom("10.1.2.3", {"198.51.100.1"})).to_string(),
            "10.1.2.3")
      << "without the setting the header is never trusted";
}

TEST(ClientAddressPolicy, OneIpv6ClientCountsAsItsNetwork) {
  EXPECT_EQ(ClientAddressPolicy::keyOf(ip::make_address("2001:db8:1:2:aaaa::1")),
            ClientAddressPolicy::keyOf(ip::make_address("2001:db8:1:2:bbbb::9")));
  EXPECT_NE(ClientAddressPolicy::keyOf(ip::make_address("2001:db8:1:2::1")),
            ClientAddressPolicy::keyOf(ip::make_address("2001:db8:1:3::1")));
  EXPECT_EQ(ClientAddressPolicy::keyOf(ip::make_address("::ffff:198.51.100.1")), "198.51.100.1");
}

TEST(ClientAddressPolicy, SettingNamesTheBadEntry) {
  for (auto entry : {"10.0.0.0/33", "proxy.example.org", "10.0.0.0/", "::1/129", "1.2.3.4/8x"}) {
    ServerConfig config;
    try {
      config.set("trusted_proxies", std::string("127.0.0.1, ") + entry);
      ADD_FAILURE() << entry << " was accepted";
    } catch (const ConfigError& error) {
      EXPECT_NE(std::string(error.what()).find(entry), std::string::npos) << error.what();
    }
  }
  ServerConfig config;
  config.set("trusted_proxies", "127.0.0.1, 10.0.0.0/8");
  EXPECT_EQ(config.trusted_proxies, (std::vector<std::string>{"127.0.0.1", "10.0.0.0/8"}));
}

}  // namespace
}  // namespace quillmere::platform
