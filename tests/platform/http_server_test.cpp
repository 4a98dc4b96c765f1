/*
 * Runs HttpServer end to end over loopback sockets. Each test builds a server around echoTarget,
 * starts it on port 0 and talks to it through the Client helper or a raw socket. The tests cover
 * keep-alive and HEAD framing, error answers for malformed or oversized requests and for throwing
 * handlers, and the header and idle timeouts. They also cover the accept loop when descriptors run
 * out, stop, and bind failure. The last test starts the full Server with test assets, then checks
 * the data directory it creates and the pages it answers.
 */
#include "platform/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include "http_client.h"
#include "platform/server.h"
#include "platform_test_assets.h"
#include "temp_dir.h"

namespace quillmere::platform {
namespace {

namespace http = boost::beast::http;
using testing::Client;

// Most tests use this handler. It answers 200 with the request target as the body, in the
// request's HTTP version, and throws for "/throw" so that tests can see how the server reports a
// handler exception.
HttpResponse echoTarget(const HttpRequest& request) {
  if (request.target() == "/throw") throw std::runtime_error("handler failed");
  HttpResponse response{http::status::ok, request.version()};
  response.body() = std::string(request.target());
  return response;
}

TEST(HttpServer, KeepsConnectionsAliveAndAnswersHead) {
  HttpServer server(echoTarget, 2);
  // Port 0 lets the system pick a free port, and start returns the port actually bound, so 0 here
  // means nothing was bound.
  auto port = server.start("127.0.0.1", 0);
  ASSERT_NE(port, 0);
  Client client(port);
  EXPECT_EQ(client.request(http::verb::get, "/one").body(), "/one");
  EXPECT_EQ(client.request(http::verb::get, "/two").body(), "/two");
  // HEAD must report the length a GET would have sent: "/three" is 6 characters, yet no body bytes
  // may follow.
  auto head = client.request(http::verb::head, "/three");
  EXPECT_EQ(head[http::field::content_length], "6");
  EXPECT_TRUE(head.body().empty());
  // If the HEAD answer had carried a body, its 6 bytes would be taken as the start of this
  // response and parsing would fail.
  EXPECT_EQ(client.request(http::verb::get, "/four").body(), "/four");  // stream still in sync
}

TEST(HttpServer, BadRequestsAreAnsweredThenClosed) {
  // With headers limited to 1024 bytes, the 4096-byte X-Big header below exceeds the limit.
  HttpServer server(echoTarget, 1, {.max_header_bytes = 1024});
  auto port = server.start("127.0.0.1", 0);
  struct Case {
    std::string bytes;
    http::status status;
  };
  // The cases are a start line that is not HTTP, a header far past the 1024-byte limit, and a
  // Content-Length of 99999999 that is refused without reading any body.
  const Case cases[] = {
      {"NONSENSE\r\n\r\n", http::status::bad_request},
      {"GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(4096, 'a') + "\r\n\r\n",
       http::status::request_header_fields_too_large},
      {"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999\r\n\r\n",
       http::status::payload_too_large},
  };
  // Each case needs its own connection, because after a bad request the server answers and then
  // closes.
  for (const auto& [bytes, status] : cases) {
    Client client(port);
    client.sendRaw(bytes);
    EXPECT_EQ(client.read().result(), status);
    EXPECT_TRUE(client.closedByServer());
  }
  // A throwing handler yields 500 but, unlike a parse error, leaves the connection usable, as the
  // next request on the same client shows.
  Client client(port);
  EXPECT_EQ(client.request(http::verb::get, "/throw").result(),
            http::status::internal_server_error);
  EXPECT_EQ(client.request(http::verb::get, "/after").body(), "/after");
}

// Gives up reading after `seconds`, so that a connection the server keeps
// open fails the test instead of hanging it.
void limitReadWait(Client& client, int seconds) {
  // With SO_RCVTIMEO, blocking reads on the client socket fail after the given seconds. The result
  // of setsockopt is not checked.
  timeval wait{.tv_sec = seconds, .tv_usec = 0};
  setsockopt(client.nativeHandle(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
}

TEST(HttpServer, HeadersMustArriveWithinTheHeaderTimeoutButIdleConnectionsStay) {
  // The header timeout (1 s) is far shorter than the idle timeout (60 s), so the test can tell
  // which of the two governs.
  HttpServer server(echoTarget, 1, {.idle_timeout_seconds = 60, .header_timeout_seconds = 1});
  auto port = server.start("127.0.0.1", 0);
  // The two partial sends are nothing at all and a request cut off inside a header. Each must be
  // closed by the server after the 1-second header timeout, well before the 10-second read limit.
  for (const char* partial : {"", "GET /slow HTTP/1.1\r\nHost: x\r\nX-A: "}) {
    Client trickling(port);
    limitReadWait(trickling, 10);
    trickling.sendRaw(partial);
    EXPECT_TRUE(trickling.closedByServer()) << "sent: " << partial;
  }
  // Between requests a kept-alive connection waits the idle timeout.
  Client kept(port);
  EXPECT_EQ(kept.request(http::verb::get, "/first").body(), "/first");
  // 1500 ms is past the 1-second header timeout but well inside the 60-second idle timeout. The
  // second request still succeeds, so the wait between requests must use the idle timeout.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(kept.request(http::verb::get, "/second").body(), "/second");
}

// Lowers the soft open-file limit and fills every free descriptor below it;
// restores both on destruction.
class DescriptorsExhausted {
 public:
  DescriptorsExhausted() {
    // The saved limits are what the destructor restores.
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit low = saved_;
    // Capping the soft limit at 512 keeps the fill loop short even when the inherited limit is
    // large. The hard limit stays unchanged.
    low.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 512);
    setrlimit(RLIMIT_NOFILE, &low);
    // Opens /dev/null until open fails, which leaves no free descriptor below the soft limit.
    // O_CLOEXEC keeps these descriptors out of any child process.
    for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held_.push_back(fd);
  }
  // All held descriptors are closed before the old limit returns.
  ~DescriptorsExhausted() {
    release(held_.size());
    setrlimit(RLIMIT_NOFILE, &saved_);
  }
  // Closes up to count descriptors, newest first. A count larger than the number held stops once
  // none remain.
  void release(std::size_t count) {
    for (; count > 0 && !held_.empty(); --count) {
      close(held_.back());
      held_.pop_back();
    }
  }

 private:
  rlimit saved_{};
  std::vector<int> held_;
};

TEST(HttpServer, OutOfDescriptorsTheAcceptLoopPausesAndLogsOnce) {
  std::ostringstream log;
  auto previous = spdlog::default_logger();
  // Sends every message from the default logger into `log`, so the test can count the accept
  // failures.
  spdlog::set_default_logger(std::make_shared<spdlog::logger>(
      "capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(log)));
  HttpServer server(echoTarget, 1);
  auto port = server.start("127.0.0.1", 0);
  {
    DescriptorsExhausted exhausted;
    // One free descriptor is enough for the client socket. After that the server's accept has none
    // left and fails.
    exhausted.release(1);  // the client's socket; the server's accept finds none
    // A bare socket: the client needs exactly one descriptor.
    int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Connect completes through the listen backlog, even though the server cannot accept yet.
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::string_view request = "GET /waited HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    // The whole request waits in the socket buffer until the server accepts.
    ASSERT_EQ(send(client, request.data(), request.size(), 0),
              static_cast<ssize_t>(request.size()));
    // For half a second every accept attempt fails. The log check below expects a single report
    // for that whole period.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Freeing descriptors lets the paused accept loop take the waiting connection and answer it.
    exhausted.release(8);
    timeval wait{.tv_sec = 10, .tv_usec = 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string answer;
    char chunk[512];
    // Reads until the server closes the connection, as Connection: close asks (recv returns 0), or
    // until the 10-second timeout makes recv return -1.
    for (ssize_t n; (n = recv(client, chunk, sizeof chunk, 0)) > 0;) answer.append(chunk, n);
    close(client);
    // The echoed target must follow the blank line that ends the headers.
    EXPECT_NE(answer.find("\r\n\r\n/waited"), std::string::npos) << answer;
  }
  // The previous logger is restored before the text is inspected, so the capture stream stops
  // receiving messages.
  spdlog::set_default_logger(previous);
  auto text = log.str();
  std::size_t reports = 0;
  // Counts every occurrence of "accept failed", searching again one character past each match.
  for (auto at = text.find("accept failed"); at != std::string::npos;
       at = text.find("accept failed", at + 1)) {
    ++reports;
  }
  // On failure the printed log is cut to 2000 characters.
  EXPECT_EQ(reports, 1u) << text.substr(0, 2000);
}

TEST(HttpServer, StopClosesIdleConnectionsAndRefusesNewOnes) {
  HttpServer server(echoTarget, 2);
  auto port = server.start("127.0.0.1", 0);
  Client idle(port);
  EXPECT_EQ(idle.request(http::verb::get, "/x").body(), "/x");
  server.stop();  // must not wait for the idle client
  // The idle kept-alive connection must be closed by stop itself, not left waiting for its idle
  // timeout.
  EXPECT_TRUE(idle.closedByServer());
  // After stop nothing listens on the port, so the Client constructor's connect throws.
  EXPECT_THROW(Client{port}, boost::system::system_error);
  server.stop();  // a second stop is harmless
}

TEST(HttpServer, BindFailureIsReported) {
  HttpServer first(echoTarget, 1);
  auto port = first.start("127.0.0.1", 0);
  HttpServer second(echoTarget, 1);
  // Binding a port the first server holds fails, and start reports it as a boost system_error.
  EXPECT_THROW(second.start("127.0.0.1", port), boost::system::system_error);
}

TEST(Server, ServesTheInterfaceOverHttp) {
  quillmere::testing::TempDir data_dir;
  ServerConfig config;
  config.listen_address = "127.0.0.1";
  config.port = 0;
  // The nested directory does not exist yet, so start must create it, including the missing level.
  config.data_dir = data_dir.path() / "nested";
  assets::AssetTable table(platform_test_assets());
  Server server(config, table);
  auto port = server.start();
  EXPECT_EQ(server.origin(), "http://127.0.0.1:" + std::to_string(port));
  EXPECT_TRUE(std::filesystem::is_directory(config.data_dir));
  // owner_all is read, write and execute for the owner only; group and others get nothing.
  EXPECT_EQ(std::filesystem::status(config.data_dir).permissions(),
            std::filesystem::perms::owner_all);

  Client client(port);
  // A path with an id is answered 200 with the HTML page. That page holds an empty root element
  // and a quillmere-backend meta tag whose content is empty.
  auto page = client.request(http::verb::get, "/idea/42");
  EXPECT_EQ(page.result(), http::status::ok);
  EXPECT_NE(page.body().find("<div id=\"root\"></div>"), std::string::npos);
  EXPECT_NE(page.body().find(R"(name="quillmere-backend" content="")"), std::string::npos);
  auto robots = client.request(http::verb::get, "/robots.txt");
  EXPECT_EQ(robots.body(), "User-agent: *\nAllow: /\n");
  // Stop is called here, while the temporary directory still exists.
  server.stop();
}

}  // namespace
}  // namespace quillmere::platform
