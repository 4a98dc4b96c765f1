// The HTTP message types the server's handlers speak.
#pragma once

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <functional>

namespace quillmere::platform {

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;
using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

// Answers one request. Called on one of the server's I/O threads, possibly
// concurrently for different connections; must not throw (an escaping
// exception becomes a 500).
using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

}  // namespace quillmere::platform
