// The generated avatar: an emoji badge address derived from a seed text (an
// e-mail or an account id), the picture every profile starts with.
//
// Thread-safety: pure function.
#pragma once

#include <string>
#include <string_view>

namespace quillmere::core {

// `initials_base` is the base address of the initials-avatar service (the
// avatars.initials_base setting). Empty means this server draws the badge:
// the address is then root-relative ("/api/?name=...") and the interface
// resolves it against the backend origin.
std::string generatedAvatarUrl(std::string_view seed, std::string_view initials_base);

}  // namespace quillmere::core
