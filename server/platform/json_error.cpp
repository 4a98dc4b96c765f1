/*
 * Builds the API's JSON error answers. Text is escaped by hand into JSON string literals, and the
 * current request id is added to the body when there is one.
 */
#include "json_error.h"

#include <boost/beast/http/field.hpp>
#include <cstdio>

#include "request_id.h"

namespace quillmere::platform {

std::string jsonQuote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

HttpResponse jsonError(boost::beast::http::status status, std::string_view code,
                       std::string_view message) {
  // The status line always says HTTP/1.1 here; nothing in this function looks at a request.
  HttpResponse response{status, 11};
  response.set(boost::beast::http::field::content_type, "application/json");
  // The request id lets whoever reports the error point at its log lines.
  auto request_id = currentRequestId();
  // The requestId member is left out when currentRequestId() returns an empty string.
  response.body() = R"({"error":{"code":)" + jsonQuote(code) + R"(,"message":)" +
                    jsonQuote(message) +
                    (request_id.empty() ? "" : R"(,"requestId":)" + jsonQuote(request_id)) + "}}";
  return response;
}

}  // namespace quillmere::platform
