// A blocking HTTP/1.1 client on one connection, for tests against a real server.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <string_view>

namespace quillmere::platform::testing {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

// A blocking client on one connection.
class Client {
 public:
  explicit Client(std::uint16_t port) : socket_(ioc_) {
    socket_.connect({net::ip::make_address("127.0.0.1"), port});
  }
  int nativeHandle() { return socket_.native_handle(); }
  void sendRaw(std::string_view bytes) { net::write(socket_, net::buffer(bytes)); }
  http::response<http::string_body> request(
      http::verb method, std::string_view target,
      std::initializer_list<std::pair<http::field, std::string>> headers = {},
      std::string body = {}) {
    http::request<http::string_body> request{method, target, 11};
    request.set(http::field::host, "127.0.0.1");
    for (const auto& [field, value] : headers) request.set(field, value);
    request.body() = std::move(body);
    request.prepare_payload();
    http::write(socket_, request);
    return read(method == http::verb::head);
  }
  http::response<http::string_body> read(bool head = false) {
    http::response_parser<http::string_body> parser;
    parser.skip(head);
    http::read(socket_, buffer_, parser);
    return parser.release();
  }
  // True when the server has closed the connection.
  bool closedByServer() {
    beast::error_code ec;
    char byte;
    socket_.read_some(net::buffer(&byte, 1), ec);
    return ec == net::error::eof || ec == net::error::connection_reset;
  }

 private:
  net::io_context ioc_;
  tcp::socket socket_;
  beast::flat_buffer buffer_;
};

}  // namespace quillmere::platform::testing
