/*
 * Derives a profile's starting avatar address from a seed text. The seed's UTF-16 unit sum picks
 * both the emoji and the background colour, so one seed always gives the same badge.
 */
#include "generated_avatar.h"

#include <array>

#include "core/utf8_text.h"

namespace quillmere::core {
namespace {

// Building and tool emoji; several carry the emoji presentation selector
// (U+FE0F), which is part of the encoded name.
constexpr std::array<std::string_view, 15> kEmoji{
    "\U0001F528",       "\U0001F3D7\uFE0F", "\U0001F3E2", "\U0001F527",       "\u2699\uFE0F",
    "\U0001F3ED",       "\U0001F6A7",       "\U0001F4D0", "\U0001F6E0\uFE0F", "\U0001F3DB\uFE0F",
    "\U0001F3D8\uFE0F", "\U0001F306",       "\U0001F3EA", "\U0001F3EC",       "\U0001F3EB"};
constexpr std::array<std::string_view, 5> kColours{"264653", "2a9d8f", "e76f51", "f4a261",
                                                   "e9c46a"};

}  // namespace

std::string generatedAvatarUrl(std::string_view seed, std::string_view initials_base) {
  auto sum = utf16UnitSum(seed);
  std::string_view base = initials_base;
  while (base.ends_with('/')) base.remove_suffix(1);
  std::string url(base);
  url += "/api/?name=";
  // A sum of 17 picks emoji 17 % 15 = 2 and colour 17 % 5 = 2.
  url += percentEncode(kEmoji[sum % kEmoji.size()]);
  url += "&background=";
  url += kColours[sum % kColours.size()];
  url += "&color=fff&size=120&bold=true&format=svg";
  return url;
}

}  // namespace quillmere::core
