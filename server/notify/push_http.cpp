/*
 * Posts one encrypted push message with libcurl and returns the status, the start of the answer,
 * or the reason no answer came. Unless a proxy is set in the environment, curl opens its sockets
 * through openCheckedSocket. That callback asks isPublicPushAddress about each resolved address
 * and refuses the rest. The SocketCheck it shares with postPushMessage records a refusal, so the
 * error can say why. Redirects are not followed, and only http and https are allowed.
 */
#include "notify/push_http.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace quillmere::notify {
namespace {

constexpr std::size_t kKeptAnswerBytes = 4096;

// Keeps at most kKeptAnswerBytes but reports every byte as taken, because libcurl aborts a
// transfer whose callback returns less. With 4000 bytes kept and a 500-byte chunk, 96 bytes are
// appended and 500 is returned.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
  auto* out = static_cast<std::string*>(target);
  auto room = kKeptAnswerBytes - std::min(kKeptAnswerBytes, out->size());
  out->append(data, std::min(room, size * count));
  return size * count;
}

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// With a proxy set, curl connects to the proxy, so the socket check would see the proxy's address
// instead of the endpoint's; it is skipped in that case.
bool proxyConfigured() {
  for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "all_proxy", "ALL_PROXY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

struct SocketCheck {
  bool allow_loopback = false;
  bool refused = false;
};

curl_socket_t openCheckedSocket(void* context, curlsocktype purpose, curl_sockaddr* address) {
  auto* check = static_cast<SocketCheck*>(context);
  // Only connection sockets may be opened; a socket for any other purpose is refused as well.
  if (purpose != CURLSOCKTYPE_IPCXN || !isPublicPushAddress(&address->addr, check->allow_loopback)) {
    check->refused = true;
    // CURL_SOCKET_BAD makes curl fail the connection, and refused lets postPushMessage report why.
    return CURL_SOCKET_BAD;
  }
  return ::socket(address->family, address->socktype, address->protocol);
}

bool isPublicV4(std::uint32_t host, bool allow_loopback) {
  auto in = [host](std::uint32_t net, int bits) {
    // A zero-bit prefix is handled apart, because shifting a 32-bit value by 32 is undefined.
    std::uint32_t mask = bits == 0 ? 0 : ~std::uint32_t{0} << (32 - bits);
    return (host & mask) == net;
  };
  // host is in host byte order. Loopback is checked first because it is the only range the setting
  // can allow.
  if (in(0x7F000000, 8)) return allow_loopback;  // 127.0.0.0/8
  return !(in(0x00000000, 8) ||                  // "this network"
           in(0x0A000000, 8) ||                  // 10/8
           in(0x64400000, 10) ||                 // 100.64/10, shared address space
           in(0xA9FE0000, 16) ||                 // 169.254/16, link-local
           in(0xAC100000, 12) ||                 // 172.16/12
           in(0xC0000000, 24) ||                 // 192.0.0/24, protocol assignments
           in(0xC0A80000, 16) ||                 // 192.168/16
           in(0xC6120000, 15) ||                 // 198.18/15, benchmarking
           in(0xE0000000, 4) ||                  // multicast
           in(0xF0000000, 4));                   // reserved and broadcast
}

}  // namespace

bool isPublicPushAddress(const sockaddr* address, bool allow_loopback) {
  if (address->sa_family == AF_INET) {
    sockaddr_in v4;
    // The address is copied into its real type rather than read through a cast pointer.
    std::memcpy(&v4, address, sizeof v4);
    return isPublicV4(ntohl(v4.sin_addr.s_addr), allow_loopback);
  }
  // Families other than IPv4 and IPv6 are never posted to.
  if (address->sa_family != AF_INET6) return false;
  sockaddr_in6 v6;
  std::memcpy(&v6, address, sizeof v6);
  const auto* bytes = v6.sin6_addr.s6_addr;
  static constexpr std::array<std::uint8_t, 10> kZeros{};
  bool first_ten_zero = std::memcmp(bytes, kZeros.data(), kZeros.size()) == 0;
  if (first_ten_zero && bytes[10] == 0xFF && bytes[11] == 0xFF) {  // ::ffff:a.b.c.d
    std::uint32_t host = (std::uint32_t{bytes[12]} << 24) | (std::uint32_t{bytes[13]} << 16) |
                         (std::uint32_t{bytes[14]} << 8) | bytes[15];
    return isPublicV4(host, allow_loopback);
  }
  bool loopback = IN6_IS_ADDR_LOOPBACK(&v6.sin6_addr);
  if (loopback) return allow_loopback;
  // Any IPv6 address outside these ranges, such as a global unicast one, is public.
  return !(IN6_IS_ADDR_UNSPECIFIED(&v6.sin6_addr) || IN6_IS_ADDR_LINKLOCAL(&v6.sin6_addr) ||
           IN6_IS_ADDR_SITELOCAL(&v6.sin6_addr) || IN6_IS_ADDR_MULTICAST(&v6.sin6_addr) ||
           (bytes[0] & 0xFE) == 0xFC ||            // fc00::/7, unique local
           (first_ten_zero && bytes[10] == 0 && bytes[11] == 0));  // ::a.b.c.d and the like
}

PushHttpReply postPushMessage(const std::string& endpoint, const std::vector<std::string>& headers,
                              const std::string& body, std::chrono::milliseconds timeout,
                              bool allow_loopback) {
  static std::once_flag initialised;
  // curl_global_init is not thread-safe, so it runs once for the process before any handle is
  // made.
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  PushHttpReply reply;
  std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
  if (!handle) {
    reply.error = "no connection handle";
    return reply;
  }
  std::unique_ptr<curl_slist, HeaderListDeleter> list;
  for (const auto& header : headers) {
    // If an append fails, the list built so far stays owned by list and is freed on return.
    auto* appended = curl_slist_append(list.get(), header.c_str());
    if (!appended) {
      reply.error = "out of memory";
      return reply;
    }
    // After the first append the head pointer is unchanged. Releasing first stops reset() from
    // freeing the very list it is handed back.
    list.release();
    list.reset(appended);
  }
  CURL* curl = handle.get();
  curl_easy_setopt(curl, CURLOPT_URL, endpoint.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list.get());
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  // POSTFIELDS does not copy the data, so body must outlive curl_easy_perform; as the caller's
  // argument, it does.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  // Tells curl not to use signals for timeouts, which concurrent calls on several threads need.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  SocketCheck check{allow_loopback};
  if (!proxyConfigured()) {
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, openCheckedSocket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &check);
  }
  auto result = curl_easy_perform(curl);
  // On any transport failure status stays 0, which deliver() treats as retryable.
  if (result != CURLE_OK) {
    reply.error = check.refused ? "the endpoint's address is not a public one"
                                : curl_easy_strerror(result);
    return reply;
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  return reply;
}

}  // namespace quillmere::notify
