#include "core/ops_support/stored_address.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "core/ops_support/arguments.h"
#include "platform/ascii_text.h"

namespace quillmere::core::ops_support {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         platform::asciiLower(text.substr(0, prefix.size())) == prefix;
}

// Browsers read past tabs and line breaks inside a scheme ("java\tscript:"),
// so an address holding any control character is refused outright.
bool hasControlCharacter(std::string_view text) {
  return std::ranges::any_of(text, [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

bool isWebAddress(std::string_view address) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (startsWithNoCase(address, scheme) && address.size() > scheme.size()) return true;
  }
  return false;
}

// A path below the file route that stays there: no "..", no backslashes
// (some browsers read them as slashes).
bool isServerFile(std::string_view address) {
  if (!address.starts_with(kFileRoute) || address.size() == kFileRoute.size()) return false;
  if (address.find('\\') != std::string_view::npos) return false;
  auto path = address.substr(0, address.find_first_of("?#"));
  return path.find("/../") == std::string_view::npos && !path.ends_with("/..") &&
         path.find("/./") == std::string_view::npos;
}

// The media type of a data: address ("image/png"), lower-cased; empty when
// the address is not one.
std::string dataMediaType(std::string_view address) {
  if (!startsWithNoCase(address, "data:")) return {};
  auto rest = address.substr(5);
  auto end = rest.find_first_of(";,");
  if (end == std::string_view::npos) return {};
  return platform::asciiLower(rest.substr(0, end));
}

// Types a browser renders as a document that may run script when the
// address is opened.
bool isActiveType(const std::string& type) {
  static constexpr std::array kActive{
      "text/html",       "application/xhtml+xml", "image/svg+xml",         "text/xml",
      "application/xml", "text/javascript",       "application/javascript"};
  return type.empty() || std::ranges::find(kActive, type) != kActive.end();
}

}  // namespace

bool isStorableAddress(std::string_view address, AddressUse use) {
  if (hasControlCharacter(address)) return false;
  if (isWebAddress(address) || isServerFile(address)) return true;
  auto type = dataMediaType(address);
  switch (use) {
    case AddressUse::kImage:
      // <img> never runs script, not even an SVG's.
      return type.starts_with("image/");
    case AddressUse::kLink:
      return false;
    case AddressUse::kFile:
      return !isActiveType(type);
  }
  return false;
}

void requireStorableAddress(std::string_view address, AddressUse use, std::string_view field) {
  if (address.empty() || isStorableAddress(address, use)) return;
  std::string kinds =
      use == AddressUse::kImage  ? "an http(s) address, a data: image or a file of this server"
      : use == AddressUse::kLink ? "an http(s) address or a file of this server"
                                 : "an http(s) address, a data: file or a file of this server";
  throwInvalid("\"" + std::string(field) + "\" must be " + kinds + ".");
}

}  // namespace quillmere::core::ops_support
