/*
 * Turns an HTTP request into a response from the AssetSite. Only GET and HEAD pass, and the site's
 * reply status maps either to an error text or to a 200. A 200 gets validators, caching and
 * protective headers before one of three body paths. A matching If-None-Match ends in a 304, a
 * brotli reply passes the stored stream through whole, and a plain body may be cut to one byte
 * range. acceptsBrotli decides which form the site returns, and textResponse builds every error
 * reply.
 */
#include "asset_http.h"

#include <string>

#include <boost/beast/http/field.hpp>
#include <boost/beast/http/verb.hpp>

#include "byte_range.h"

namespace quillmere::platform {
namespace http = boost::beast::http;
namespace {

// Scans the comma-separated Accept-Encoding list item by item and decides on the first item whose
// trimmed coding is exactly "br" (case-sensitive); an empty header or one without br gives false.
// Example: "gzip, br;q=0.5" gives true, "br;q=0.0" false.
bool acceptsBrotli(const HttpRequest& request) {
  std::string_view header = request[http::field::accept_encoding];
  while (!header.empty()) {
    auto comma = header.find(',');
    auto item = header.substr(0, comma);
    header = comma == std::string_view::npos ? std::string_view{} : header.substr(comma + 1);
    auto semicolon = item.find(';');
    auto coding = item.substr(0, semicolon);
    while (!coding.empty() && coding.front() == ' ') coding.remove_prefix(1);
    while (!coding.empty() && coding.back() == ' ') coding.remove_suffix(1);
    if (coding != "br") continue;
    // "br;q=0" (any spelling of zero) explicitly refuses it.
    auto params = semicolon == std::string_view::npos ? std::string_view{} : item.substr(semicolon);
    auto q = params.find("q=");
    if (q == std::string_view::npos) return true;
    auto value = params.substr(q + 2);
    // Accepts only when a character other than zero, dot or space appears before the next ';', so
    // "q=0;x=1" is a refusal while "q=0.1" is not.
    return value.find_first_not_of("0. ") != std::string_view::npos &&
           value.find_first_not_of("0. ") < value.find(';');
  }
  return false;
}

HttpResponse textResponse(http::status status, std::string_view text) {
  // Version 11 is HTTP/1.1; the body gets a trailing newline so the text ends cleanly in a
  // terminal.
  HttpResponse response{status, 11};
  response.set(http::field::content_type, "text/plain; charset=utf-8");
  response.body() = std::string(text) + "\n";
  return response;
}

}  // namespace

HttpResponse serveAsset(const AssetSite& site, const HttpRequest& request,
                        const PagePreviewSource& previews) {
  if (request.method() != http::verb::get && request.method() != http::verb::head) {
    auto response = textResponse(http::status::method_not_allowed, "Method not allowed");
    response.set(http::field::allow, "GET, HEAD");
    return response;
  }
  auto reply = site.get(request.target(), acceptsBrotli(request), previews);
  switch (reply.status) {
    case AssetReply::Status::kBadRequest:
      return textResponse(http::status::bad_request, "Bad request path");
    case AssetReply::Status::kUriTooLong:
      return textResponse(http::status::uri_too_long, "Request path too long");
    case AssetReply::Status::kNotFound:
      return textResponse(http::status::not_found, "Not found");
    case AssetReply::Status::kOk:
      break;
  }

  HttpResponse response{http::status::ok, 11};
  response.set(http::field::content_type, reply.content_type);
  response.set(http::field::etag, reply.etag);
  response.set(http::field::vary, "Accept-Encoding");
  // Files the site marks immutable are cached for a year; everything else must be revalidated
  // against its etag on each use.
  response.set(http::field::cache_control,
               reply.immutable ? "public, max-age=31536000, immutable" : "no-cache");
  response.set("X-Content-Type-Options", "nosniff");
  response.set("Referrer-Policy", "strict-origin-when-cross-origin");
  if (!reply.content_security_policy.empty()) {
    response.set("Content-Security-Policy", reply.content_security_policy);
    // For browsers that predate frame-ancestors.
    response.set("X-Frame-Options", "DENY");
  }
  // A 304 keeps every header set above but carries no body; the request header must equal the tag
  // exactly.
  if (request[http::field::if_none_match] == reply.etag) {
    response.result(http::status::not_modified);
    return response;
  }
  // A brotli body is sent whole and never ranged, because byte offsets into the compressed stream
  // would not line up with the plain file.
  if (reply.brotli) {
    response.set(http::field::content_encoding, "br");
    response.body() = std::move(reply.body);
    return response;
  }
  // Plain bodies may be fetched in pieces, so media players can seek. A range
  // tied to an older version of the file ("If-Range") gets the whole new file.
  response.set(http::field::accept_ranges, "bytes");
  auto range_header = request[http::field::range];
  auto if_range = request[http::field::if_range];
  // A Range is honoured only without If-Range or when If-Range equals the current tag; otherwise
  // the whole body follows as a 200.
  if (!range_header.empty() && (if_range.empty() || if_range == reply.etag)) {
    const auto size = reply.body.size();
    auto range = parseByteRange(range_header, size);
    if (range.kind == ByteRange::Kind::kUnsatisfiable) {
      response.result(http::status::range_not_satisfiable);
      response.set(http::field::content_range, "bytes */" + std::to_string(size));
      return response;
    }
    if (range.kind == ByteRange::Kind::kPart) {
      // Example: for a 1000-byte body and range 0-499 the reply is 206 with "bytes 0-499/1000" and
      // the 500 bytes from offset 0; last is inclusive, hence the +1 below.
      response.result(http::status::partial_content);
      response.set(http::field::content_range, "bytes " + std::to_string(range.first) + "-" +
                                                   std::to_string(range.last) + "/" +
                                                   std::to_string(size));
      response.body() = reply.body.substr(range.first, range.last - range.first + 1);
      return response;
    }
  }
  // Any other range kind, and a request without a range, get the whole body with 200.
  response.body() = std::move(reply.body);
  return response;
}

}  // namespace quillmere::platform
