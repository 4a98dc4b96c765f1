#include "city/street_address.h"

#include <algorithm>
#include <array>
#include <map>

namespace quillmere::city {
namespace {

using Streets = std::array<std::string_view, 5>;

const std::map<std::string_view, Streets, std::less<>>& streetTable() {
  static const std::map<std::string_view, Streets, std::less<>> table = {
      {"Tech",
       {"Innovation Boulevard", "Code Street", "Digital Avenue", "Tech Plaza", "Byte Boulevard"}},
      {"Creative & Design",
       {"Art District", "Creative Commons", "Imagination Road", "Design Drive", "Gallery Lane"}},
      {"Strategy & Research",
       {"Strategy Street", "Research Road", "Analysis Avenue", "Insight Boulevard",
        "Planning Plaza"}},
      {"Sales & Funding",
       {"Commerce Avenue", "Business Boulevard", "Revenue Road", "Sales Street", "Market Plaza"}},
      {"Marketing & Growth",
       {"Growth Avenue", "Outreach Road", "Brand Boulevard", "Campaign Street", "Engagement Lane"}},
      {"AI & Prompt Engineering",
       {"AI Avenue", "Prompt Plaza", "Intelligence Road", "Algorithm Boulevard", "Neural Street"}},
      {"Automation & Operations",
       {"Automation Avenue", "Efficiency Road", "System Street", "Process Plaza",
        "Workflow Boulevard"}},
      {"Legal",
       {"Compliance Court", "Legal Lane", "Regulation Road", "Justice Avenue", "Law Boulevard"}},
      {"Biology & Biomedical",
       {"Biology Boulevard", "Biomedical Avenue", "Research Road", "Lab Lane", "Science Street"}},
      {"Music & Audio",
       {"Music Avenue", "Audio Boulevard", "Sound Street", "Melody Lane", "Harmony Road"}},
      {"Video & Film",
       {"Video Avenue", "Film Boulevard", "Production Plaza", "Cinema Street", "Studio Lane"}},
      {"Social Media & Content",
       {"Social Street", "Content Avenue", "Influencer Boulevard", "Media Plaza", "Network Road"}},
      {"Business & Entrepreneurship",
       {"Business Boulevard", "Startup Street", "Enterprise Avenue", "Commerce Road",
        "Venture Lane"}},
      {"Healthcare & Medical",
       {"Healthcare Avenue", "Medical Boulevard", "Wellness Street", "Clinic Lane", "Health Road"}},
      {"Education & Learning",
       {"Education Avenue", "Learning Boulevard", "Academy Street", "School Lane",
        "Knowledge Road"}},
      {"E-Commerce & Retail",
       {"E-Commerce Avenue", "Retail Boulevard", "Marketplace Street", "Shop Lane", "Store Road"}},
      {"Gaming & Entertainment",
       {"Gaming Avenue", "Entertainment Boulevard", "Play Street", "Game Lane", "Arcade Road"}},
      {"Food & Beverage",
       {"Food Avenue", "Culinary Boulevard", "Kitchen Street", "Dining Lane", "Taste Road"}},
      {"Fashion & Apparel",
       {"Fashion Avenue", "Style Boulevard", "Design Street", "Boutique Lane", "Trend Road"}},
      {"Real Estate & Property",
       {"Real Estate Avenue", "Property Boulevard", "Development Street", "Estate Lane",
        "Property Road"}},
      {"Finance & Fintech",
       {"Finance Avenue", "Banking Boulevard", "Money Street", "Investment Lane", "Capital Road"}},
      {"Energy & Sustainability",
       {"Energy Avenue", "Sustainability Boulevard", "Green Street", "Power Lane", "Eco Road"}},
      {"Transportation & Logistics",
       {"Transportation Avenue", "Logistics Boulevard", "Mobility Street", "Transit Lane",
        "Delivery Road"}},
  };
  return table;
}

constexpr Streets kDefaultStreets = {"Idea Street", "Vision Road", "Dream Avenue", "Innovation Way",
                                     "Future Boulevard"};

// The sum of the UTF-16 code units of UTF-8 text.
std::uint64_t utf16Sum(std::string_view text) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < text.size();) {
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
  if (domain.empty()) return "Idea Street";
  const auto& table = streetTable();
  auto found = table.find(domain);
  const Streets& streets = found == table.end() ? kDefaultStreets : found->second;
  return std::string(streets[utf16Sum(domain) % streets.size()]);
}

std::string generateStreetAddress(std::string_view domain, std::int64_t building_number) {
  return getStreetNameForDomain(domain) + " #" + std::to_string(building_number);
}

std::int64_t getNextBuildingNumber(std::span<const std::int64_t> used) {
  if (used.empty()) return 1;
  return *std::ranges::max_element(used) + 1;
}

}  // namespace quillmere::city
