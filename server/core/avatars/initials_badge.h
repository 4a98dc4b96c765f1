// The initials badge: a circle of one colour with a name's first characters
// (an emoji, or the initials of its first two words) centred on it, as SVG.
// Served at GET /api/ for the generated profile avatars.
//
// Thread-safety: pure functions.
#pragma once

#include <string>
#include <string_view>

namespace quillmere::core {

struct BadgeOptions {
  std::string name;                   // any text; only its first characters are drawn
  std::string background = "7f8c8d";  // 3 or 6 hex digits
  std::string color = "fff";          // 3 or 6 hex digits
  int size = 64;                      // pixels, 16..512
  bool bold = false;
};

inline constexpr int kMinBadgeSize = 16;
inline constexpr int kMaxBadgeSize = 512;

// What the badge shows: the leading emoji with its modifiers and joined
// parts, or the upper-cased first letters of the first two words; "?" for a
// blank name.
std::string badgeCharacters(std::string_view name);

// The SVG document; every outside text is escaped. Assumes the colours and
// size were validated (see isHexColour and the size bounds).
std::string drawInitialsBadge(const BadgeOptions& options);

}  // namespace quillmere::core
