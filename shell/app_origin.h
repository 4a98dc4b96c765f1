// Which addresses belong to the interface the window shows. The window loads
// the interface from the server it talks to (the built-in one on loopback or
// the --backend origin), so the page, its API calls, its live connection and
// its service worker all share one origin; everything else leaves the window.
#pragma once

#include <string>
#include <string_view>

namespace quillmere::shell {

// "scheme://host[:port]" of an absolute http(s) address with the scheme and
// host lowercased and a default port dropped; empty for anything else.
std::string originOf(std::string_view uri);

enum class Destination {
  kWindow,   // the interface's own origin, or a document with no origin of its own
  kBrowser,  // a web or mail address: handed to the user's browser or mail program
  kRefused,  // anything else (file:, other programs' schemes)
};

// Where a top-level navigation to `uri` belongs for an interface served at `app_origin`.
Destination destinationOf(std::string_view uri, std::string_view app_origin);

}  // namespace quillmere::shell
