// Street addresses of published ideas: each domain has
// five street names and always lands on the same one (the sum of its UTF-16
// code units picks it); building numbers on a street grow from 1 and gaps are
// not reused.
//
// Thread-safety: pure functions.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillmere::city {

std::string getStreetNameForDomain(std::string_view domain);
// The street name, " #", the number ("Tech Plaza #3").
std::string generateStreetAddress(std::string_view domain, std::int64_t building_number);
// 1 for none, else the largest plus 1.
std::int64_t getNextBuildingNumber(std::span<const std::int64_t> used);

}  // namespace quillmere::city
