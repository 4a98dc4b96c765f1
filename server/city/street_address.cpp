/*
 * Maps a domain to one of its street names and derives addresses and building numbers from it. The
 * street index is a sum over the domain's UTF-16 code units modulo the list size, so a given
 * domain always picks the same street.
 */
#include "city/street_address.h"

#include <algorithm>

#include "core/vocabulary/vocabulary.generated.h"

namespace quillmere::city {
namespace {

// The sum of the UTF-16 code units of UTF-8 text.
std::uint64_t utf16Sum(std::string_view text) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < text.size();) {
    // A byte that does not start a complete sequence, such as a stray continuation byte, is
    // counted as its own value.
    auto byte = static_cast<unsigned char>(text[i]);
    std::uint32_t code = byte;
    std::size_t length = 1;
    if (byte >= 0xF0 && i + 3 < text.size()) {
      code = ((byte & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) |
             (text[i + 3] & 0x3Fu);
      length = 4;
    } else if (byte >= 0xE0 && i + 2 < text.size()) {
      code = ((byte & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
      length = 3;
    } else if (byte >= 0xC0 && i + 1 < text.size()) {
      code = ((byte & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
      length = 2;
    }
    // A code point above U+FFFF counts as its surrogate pair; for example, U+1F600 adds 0xD83D +
    // 0xDE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      sum += 0xD800 + (code >> 10);
      sum += 0xDC00 + (code & 0x3FF);
    } else {
      sum += code;
    }
    i += length;
  }
  return sum;
}

}  // namespace

std::string getStreetNameForDomain(std::string_view domain) {
  // An empty domain skips the sum and takes the first default street.
  if (domain.empty()) return std::string(core::vocab::kDefaultStreets[0]);
  const auto found =
      std::ranges::find(core::vocab::kDomainStreets, domain, &core::vocab::DomainStreets::domain);
  const auto& streets =
      found == core::vocab::kDomainStreets.end() ? core::vocab::kDefaultStreets : found->streets;
  // "ab" sums to 97 + 98 = 195 and picks index 195 % streets.size(). A domain that is not in the
  // table uses the default list.
  return std::string(streets[utf16Sum(domain) % streets.size()]);
}

std::string generateStreetAddress(std::string_view domain, std::int64_t building_number) {
  return getStreetNameForDomain(domain) + " #" + std::to_string(building_number);
}

std::int64_t getNextBuildingNumber(std::span<const std::int64_t> used) {
  if (used.empty()) return 1;
  // {3, 1, 7} gives 8, and gaps such as 2 are not filled.
  return *std::ranges::max_element(used) + 1;
}

}  // namespace quillmere::city
