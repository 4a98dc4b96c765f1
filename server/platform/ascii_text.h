// ASCII case folding for protocol text (host names, address schemes, media
// types), where only ASCII letters fold and the locale must not matter.
#pragma once

#include <string>
#include <string_view>

namespace quillmere::platform {

inline std::string asciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace quillmere::platform
