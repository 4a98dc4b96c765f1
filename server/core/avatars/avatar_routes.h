// The two avatar image services this server draws itself, outside /v1/ so
// that <img> tags on any page can load them:
//  - GET /api/?name=&background=&color=&size=&bold=&format=svg: the initials
//    badge (colours of 3 or 6 hex digits, size 16..512, format svg only);
//  - GET /8.x/avataaars/svg?seed=: the illustrated character.
// Answers are SVG, cacheable for a day, with a policy that lets the image run
// nothing; a bad parameter gets 400 with a plain-text reason.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/http_types.h"
#include "platform/server.h"

namespace quillmere::core {

inline constexpr std::string_view kInitialsBadgePath = "/api/";
inline constexpr std::string_view kCharacterPath = "/8.x/avataaars/svg";

// The decoded query parameters of a request target (the last of repeated
// names wins).
std::map<std::string, std::string, std::less<>> queryParameters(std::string_view target);

platform::HttpResponse serveInitialsBadge(const platform::HttpRequest& request);
platform::HttpResponse serveCharacter(const platform::HttpRequest& request);

void addAvatarRoutes(platform::Server& server);

}  // namespace quillmere::core
