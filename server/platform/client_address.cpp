/*
 * Resolves which address a request comes from and the key that per-address limits count it under.
 * Every address first passes through plain, so an IPv4-mapped IPv6 peer is compared and keyed as
 * IPv4. The constructor parses the trusted_proxies entries into network and prefix blocks, and
 * isTrustedProxy tests membership with a byte-wise prefix compare. `of` walks X-Forwarded-For from
 * the right while the hops are trusted proxies. keyOf collapses an IPv6 address to its /64
 * network.
 */
#include "client_address.h"

#include <algorithm>
#include <array>
#include <boost/beast/core/string.hpp>
#include <charconv>

#include "config.h"

namespace quillmere::platform {
namespace {

namespace ip = boost::asio::ip;

// ::ffff:a.b.c.d is the IPv4 client a.b.c.d on a dual-stack socket.
ip::address plain(const ip::address& address) {
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    return ip::make_address_v4(ip::v4_mapped, address.to_v6());
  }
  return address;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// An X-Forwarded-For entry: an address, perhaps "[v6]:port" or "v4:port".
bool parseForwarded(std::string_view entry, ip::address& out) {
  entry = trimmed(entry);
  // In the bracketed form only the text inside the brackets is kept, which drops any ":port". A
  // bare IPv6 address has at least two colons and is kept whole. Exactly one colon is read as
  // "v4:port".
  if (entry.starts_with('[')) {
    auto close = entry.find(']');
    if (close == std::string_view::npos) return false;
    entry = entry.substr(1, close - 1);
  } else if (entry.find(':') == entry.rfind(':') && entry.find(':') != std::string_view::npos) {
    entry = entry.substr(0, entry.find(':'));  // one colon: IPv4 with a port
  }
  boost::system::error_code error;
  // A string that is not an address sets `error` rather than throwing, and the entry is then
  // rejected.
  out = plain(ip::make_address(std::string(entry), error));
  return !error;
}

template <std::size_t N>
bool inBlock(const std::array<unsigned char, N>& address,
             const std::array<unsigned char, N>& network, unsigned prefix) {
  // Whole bytes are compared first, then the top `bits` of a partial byte. A prefix of 20 checks
  // bytes 0 and 1 fully and the high 4 bits of byte 2 (mask 0xF0). A prefix of 0 matches every
  // address.
  for (std::size_t i = 0; i < N && prefix > 0; ++i) {
    unsigned bits = prefix >= 8 ? 8 : prefix;
    unsigned char mask = static_cast<unsigned char>(0xFF << (8 - bits));
    if ((address[i] & mask) != (network[i] & mask)) return false;
    prefix -= bits;
  }
  return true;
}

}  // namespace

ClientAddressPolicy::Block ClientAddressPolicy::parseBlock(std::string_view entry) {
  auto bad = [&] {
    return ConfigError("trusted_proxies: expected IP addresses or CIDR blocks, got \"" +
                       std::string(entry) + "\"");
  };
  auto slash = entry.find('/');
  boost::system::error_code error;
  // Without a slash, substr takes the whole entry and the prefix stays the full width, so the
  // block is a single host.
  auto network = plain(ip::make_address(std::string(entry.substr(0, slash)), error));
  if (error) throw bad();
  unsigned width = network.is_v4() ? 32 : 128;
  unsigned prefix = width;
  if (slash != std::string_view::npos) {
    auto digits = entry.substr(slash + 1);
    auto [end, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), prefix);
    if (failed != std::errc{} || end != digits.data() + digits.size() || prefix > width) {
      throw bad();
    }
  }
  return {network, prefix};
}

// Parses and discards the result, so configuration loading and the constructor reject entries by
// the same rule.
void ClientAddressPolicy::checkEntry(std::string_view entry) { parseBlock(entry); }

ClientAddressPolicy::ClientAddressPolicy(const std::vector<std::string>& trusted_proxies) {
  for (const auto& entry : trusted_proxies) trusted_.push_back(parseBlock(entry));
}

bool ClientAddressPolicy::isTrustedProxy(const ip::address& given) const {
  auto address = plain(given);
  for (const auto& block : trusted_) {
    // A block matches only addresses of its own family; the mapped form has already been removed
    // by plain.
    if (block.network.is_v4() != address.is_v4()) continue;
    bool inside =
        address.is_v4()
            ? inBlock(address.to_v4().to_bytes(), block.network.to_v4().to_bytes(), block.prefix)
            : inBlock(address.to_v6().to_bytes(), block.network.to_v6().to_bytes(), block.prefix);
    if (inside) return true;
  }
  return false;
}

ip::address ClientAddressPolicy::of(const HttpRequest& request) const {
  auto client = plain(request.peer);
  if (!isTrustedProxy(client)) return client;
  // Each proxy appends the address it got the request from: read from the
  // right, through the trusted proxies, to the first address that is not one.
  std::string forwarded;
  // All X-Forwarded-For fields, matched without regard to case, are joined in order with commas
  // and read as one list.
  for (const auto& field : request.base()) {
    if (!boost::beast::iequals(field.name_string(), "X-Forwarded-For")) continue;
    if (!forwarded.empty()) forwarded += ',';
    forwarded += std::string(field.value());
  }
  std::string_view rest = forwarded;
  while (!rest.empty()) {
    auto comma = rest.rfind(',');
    auto entry = comma == std::string_view::npos ? rest : rest.substr(comma + 1);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(0, comma);
    ip::address hop;
    // An unreadable entry stops the walk, and the last accepted address, the peer or a trusted
    // proxy, is returned.
    if (!parseForwarded(entry, hop)) return client;  // garbage: trust no further
    client = hop;
    if (!isTrustedProxy(hop)) return hop;
  }
  return client;
}

std::string ClientAddressPolicy::keyOf(const ip::address& given) {
  auto address = plain(given);
  if (address.is_v4()) return address.to_string();
  auto bytes = address.to_v6().to_bytes();
  // The low 64 bits are zeroed, so 2001:db8:1:2:aaaa::1 becomes the key "2001:db8:1:2::/64".
  std::fill(bytes.begin() + 8, bytes.end(), 0);
  return ip::address_v6(bytes).to_string() + "/64";
}

}  // namespace quillmere::platform
