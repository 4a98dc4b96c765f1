// Internal to the HTTP server: one client connection speaking HTTP/1.1.
#pragma once

#include <boost/asio/ip/tcp.hpp>

#include "http_server_state.h"

namespace quillmere::platform::detail {

// Starts serving `socket`: reads requests, answers them through the server's
// handler, hands WebSocket upgrades to their route.
void startHttpSession(boost::asio::ip::tcp::socket socket, HttpServerState& server);

}  // namespace quillmere::platform::detail
