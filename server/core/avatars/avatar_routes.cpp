/*
 * Serves the two avatar image routes: it parses queries, checks parameters and wraps SVG from
 * drawInitialsBadge and drawCharacter in HTTP responses. Each handler parses the request target
 * into a map and validates what it reads. It then answers either 400 with a plain-text reason or
 * svgResponse around the drawing. kMaxParameterBytes bounds both the decoding work and what
 * reaches the drawing code.
 */
#include "avatar_routes.h"

#include <charconv>

#include "character_avatar.h"
#include "core/utf8_text.h"
#include "initials_badge.h"
#include "svg_markup.h"

namespace quillmere::core {
namespace {

namespace http = boost::beast::http;

// Only the first characters are drawn; a longer text is cut before decoding
// work grows with it.
constexpr std::size_t kMaxParameterBytes = 512;

// 11 is HTTP/1.1 in Beast's numbering, and max-age 86400 is one day. The policy allows nothing
// except inline style, so an SVG opened directly cannot run or load anything. nosniff keeps
// browsers from reading the body as another type.
platform::HttpResponse svgResponse(std::string svg) {
  platform::HttpResponse response{http::status::ok, 11};
  response.set(http::field::content_type, "image/svg+xml");
  response.set(http::field::cache_control, "public, max-age=86400");
  response.set("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
  response.set("X-Content-Type-Options", "nosniff");
  response.set(http::field::access_control_allow_origin, "*");
  response.body() = std::move(svg);
  return response;
}

// Sent as plain text with nosniff, so the reason is shown as text and never rendered.
platform::HttpResponse badRequest(std::string reason) {
  platform::HttpResponse response{http::status::bad_request, 11};
  response.set(http::field::content_type, "text/plain; charset=utf-8");
  response.set("X-Content-Type-Options", "nosniff");
  response.body() = std::move(reason);
  return response;
}

// Returns a pointer into the map, or nullptr when the name is absent. The pointer is valid only
// while that map lives; each handler's local query keeps it alive.
const std::string* parameter(const std::map<std::string, std::string, std::less<>>& query,
                             std::string_view name) {
  auto found = query.find(name);
  return found == query.end() ? nullptr : &found->second;
}

}  // namespace

// For example, "/api/?name=Ada&size=64&bold" gives name "Ada", size "64" and bold "".
std::map<std::string, std::string, std::less<>> queryParameters(std::string_view target) {
  std::map<std::string, std::string, std::less<>> parameters;
  auto question = target.find('?');
  if (question == std::string_view::npos) return parameters;
  auto rest = target.substr(question + 1);
  while (!rest.empty()) {
    // A doubled "&" yields an empty pair, which is stored under the empty name.
    auto amp = rest.find('&');
    auto pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
    auto equals = pair.find('=');
    auto name = percentDecode(pair.substr(0, equals));
    auto value = equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1);
    // The raw value is cut to 3 × 512 = 1536 bytes before decoding, because one encoded byte takes
    // at most three characters; this leaves room for 512 decoded bytes. Names are not cut. Because
    // this is plain assignment, the last repeat of a name wins.
    parameters[name] = percentDecode(value.substr(0, kMaxParameterBytes * 3));
  }
  return parameters;
}

platform::HttpResponse serveInitialsBadge(const platform::HttpRequest& request) {
  auto query = queryParameters(request.target());
  BadgeOptions options;
  if (const auto* name = parameter(query, "name"))
    options.name = name->substr(0, kMaxParameterBytes);
  for (auto [key, target] :
       {std::pair{"background", &options.background}, std::pair{"color", &options.color}}) {
    if (const auto* colour = parameter(query, key)) {
      if (!isHexColour(*colour)) {
        return badRequest(std::string(key) + " must be 3 or 6 hexadecimal digits.");
      }
      *target = *colour;
    }
  }
  if (const auto* size = parameter(query, "size")) {
    int value = 0;
    // from_chars must consume the whole text, so "64px", " 64", "+64" and "" all fail, as does any
    // value outside kMinBadgeSize..kMaxBadgeSize.
    auto [end, error] = std::from_chars(size->data(), size->data() + size->size(), value);
    if (error != std::errc{} || end != size->data() + size->size() || value < kMinBadgeSize ||
        value > kMaxBadgeSize) {
      return badRequest("size must be a whole number from 16 to 512.");
    }
    options.size = value;
  }
  // Only the exact text "true" sets bold; "True", "1" or an empty value clear it.
  if (const auto* bold = parameter(query, "bold")) options.bold = *bold == "true";
  // An absent format is accepted; any value other than "svg" is refused.
  if (const auto* format = parameter(query, "format"); format && *format != "svg") {
    return badRequest("Only the svg format is drawn.");
  }
  return svgResponse(drawInitialsBadge(options));
}

// A missing seed draws from the empty seed, which gives one fixed character. Seeds are cut at 512
// bytes, so two seeds sharing their first 512 bytes draw the same character.
platform::HttpResponse serveCharacter(const platform::HttpRequest& request) {
  auto query = queryParameters(request.target());
  const auto* seed = parameter(query, "seed");
  return svgResponse(drawCharacter(seed ? std::string_view(*seed).substr(0, kMaxParameterBytes)
                                        : std::string_view{}));
}

void addAvatarRoutes(platform::Server& server) {
  server.addPublicRoute(std::string(kInitialsBadgePath), serveInitialsBadge);
  server.addPublicRoute(std::string(kCharacterPath), serveCharacter);
}

}  // namespace quillmere::core
