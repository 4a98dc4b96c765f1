// Push messages go only to public addresses: a subscription naming a host on
// the server's own network is not posted to.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>

#include "notify/push_http.h"

namespace quillmere::testing {
namespace {

// Builds a socket address from a literal, choosing IPv4 when it has no colon and IPv6 otherwise.
// The zeroed storage leaves the port and other fields at zero. The inet_pton check reports a
// mistyped literal instead of letting an all-zero address be judged.
bool isPublic(const std::string& address, bool allow_loopback = false) {
  sockaddr_storage storage{};
  if (address.find(':') == std::string::npos) {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    v4->sin_family = AF_INET;
    EXPECT_EQ(inet_pton(AF_INET, address.c_str(), &v4->sin_addr), 1) << address;
  } else {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    v6->sin6_family = AF_INET6;
    EXPECT_EQ(inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr), 1) << address;
  }
  return notify::isPublicPushAddress(reinterpret_cast<const sockaddr*>(&storage), allow_loopback);
}

TEST(PushAddress, OnlyPublicAddressesAreReached) {
  struct Case {
    const char* address;
    bool is_public;
  };
  for (const auto& [address, is_public] : {
           Case{"142.250.1.1", true},     Case{"8.8.8.8", true},
           Case{"2a00:1450::1", true},    Case{"127.0.0.1", false},
           Case{"10.1.2.3", false},       Case{"172.16.0.1", false},
           Case{"172.31.255.255", false}, Case{"172.32.0.1", true},
           Case{"192.168.1.1", false},    Case{"169.254.169.254", false},
           Case{"100.64.0.1", false},     Case{"0.0.0.0", false},
           Case{"224.0.0.1", false},      Case{"255.255.255.255", false},
           Case{"::1", false},            Case{"::", false},
           Case{"fe80::1", false},        Case{"fd00::1", false},
           Case{"ff02::1", false},        Case{"::ffff:10.0.0.1", false},
           Case{"::ffff:8.8.8.8", true},
       }) {
    EXPECT_EQ(isPublic(address), is_public) << address;
  }
  // The tests' own push service on loopback, when the setting allows it.
  EXPECT_TRUE(isPublic("127.0.0.1", true));
  EXPECT_TRUE(isPublic("::1", true));
  EXPECT_FALSE(isPublic("10.0.0.1", true));
}

}  // namespace
}  // namespace quillmere::testing
