// The HTTP message types the server's handlers speak.
#pragma once

#include <boost/asio/ip/address.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <functional>

namespace quillmere::platform {

// A request as read from a connection, with the address it came from, so
// handlers can limit by client address (a default-constructed address when
// the request did not come from a socket, as in tests).
struct HttpRequest : boost::beast::http::request<boost::beast::http::string_body> {
  using Message = boost::beast::http::request<boost::beast::http::string_body>;
  using Message::Message;
  HttpRequest() = default;
  HttpRequest(Message&& message, boost::asio::ip::address from)
      : Message(std::move(message)), peer(std::move(from)) {}

  boost::asio::ip::address peer;
};
using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

// Answers one request. Called on one of the server's I/O threads, possibly
// concurrently for different connections; must not throw (an escaping
// exception becomes a 500).
using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

}  // namespace quillmere::platform
