// The desktop window's rules that need no display: which addresses stay in
// the window, how a suggested download name becomes a file, and which port
// the built-in server takes.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app_origin.h"
#include "downloads.h"
#include "loopback_port.h"

namespace quillmere::shell {
namespace {

// Web addresses reduce to a lowercase scheme and host plus any port other than the default (80 for
// http, 443 for https), dropping path, query and fragment. IPv6 hosts keep their brackets, and
// anything that is not http or https gives an empty origin.
TEST(AppOrigin, OriginsAreNormalizedAndOnlyForWebAddresses) {
  struct Case {
    const char* uri;
    const char* origin;
  } cases[] = {
      {"http://127.0.0.1:43117/", "http://127.0.0.1:43117"},
      {"HTTP://Example.ORG:80/a?b#c", "http://example.org"},
      {"https://team.example.org:443/#/idea/1", "https://team.example.org"},
      {"https://team.example.org:8443", "https://team.example.org:8443"},
      {"http://[::1]:8080/x", "http://[::1]:8080"},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"mailto:someone@example.org", ""},
      {"not a uri", ""},
  };
  for (const auto& [uri, origin] : cases) EXPECT_EQ(originOf(uri), origin) << uri;
}

// Only an exact origin match stays in the window: scheme, host and port must all agree, so
// localhost, or https on the same port, goes to the browser. about:blank and blobs of the app's
// own origin stay. A foreign blob, local files, data, script and unknown schemes are refused,
// while mailto goes to the browser.
TEST(AppOrigin, OnlyTheInterfacesOwnOriginStaysInTheWindow) {
  const std::string app = "http://127.0.0.1:43117";
  struct Case {
    const char* uri;
    Destination destination;
  } cases[] = {
      {"http://127.0.0.1:43117/#/profile", Destination::kWindow},
      {"about:blank", Destination::kWindow},
      {"blob:http://127.0.0.1:43117/5c3e-11", Destination::kWindow},
      // Same host, other port: another program's page.
      {"http://127.0.0.1:43118/", Destination::kBrowser},
      {"http://localhost:43117/", Destination::kBrowser},
      {"https://127.0.0.1:43117/", Destination::kBrowser},
      {"https://github.com/someone", Destination::kBrowser},
      {"mailto:someone@example.org", Destination::kBrowser},
      {"blob:https://elsewhere.example/5c3e", Destination::kRefused},
      {"file:///home/someone/.ssh/id_rsa", Destination::kRefused},
      {"data:text/html,<script>1</script>", Destination::kRefused},
      {"javascript:alert(1)", Destination::kRefused},
      {"steam://run/1", Destination::kRefused},
  };
  for (const auto& [uri, destination] : cases) {
    EXPECT_EQ(destinationOf(uri, app), destination) << uri;
  }
}

// Only the last path component survives, with either slash as separator. Leading and trailing dots
// and control characters are removed, an empty result becomes download, non-ASCII letters are
// kept, and names are cut to 200 characters.
TEST(Downloads, SuggestedNamesCannotLeaveTheFolder) {
  struct Case {
    const char* suggested;
    const char* name;
  } cases[] = {
      {"report.pdf", "report.pdf"},
      {"../../.bashrc", "bashrc"},
      {"/etc/passwd", "passwd"},
      {"..\\..\\evil.exe", "evil.exe"},
      {"..", "download"},
      {"", "download"},
      {"line\nbreak\t.txt", "linebreak.txt"},
      {"trailing dots...", "trailing dots"},
      {"Ideas – ünïcode.csv", "Ideas – ünïcode.csv"},
  };
  for (const auto& [suggested, name] : cases) EXPECT_EQ(safeFileName(suggested), name) << suggested;
  EXPECT_EQ(safeFileName(std::string(300, 'a')).size(), 200u);
}

TEST(Downloads, AnExistingFileIsNeverOverwritten) {
  // The process id keeps concurrent test runs out of each other's folders.
  auto folder = std::filesystem::temp_directory_path() /
                ("quillmere-downloads-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // A free name is used as it is; once it is taken, a number starting at 2 goes before the
  // extension, and a name without an extension stays unchanged while free.
  EXPECT_EQ(freePathFor(folder, "notes.csv"), folder / "notes.csv");
  std::ofstream(folder / "notes.csv") << "first";
  EXPECT_EQ(freePathFor(folder, "notes.csv"), folder / "notes (2).csv");
  std::ofstream(folder / "notes (2).csv") << "second";
  EXPECT_EQ(freePathFor(folder, "notes.csv"), folder / "notes (3).csv");
  EXPECT_EQ(freePathFor(folder, "README"), folder / "README");
  std::filesystem::remove_all(folder);
}

// A listener on 127.0.0.1 at a port of the system's choosing; closed on destruction.
class Listener {
 public:
  // Port 0 from the zeroed address lets the system pick a port; getsockname then reads the chosen
  // port back.
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd_, 1) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      ADD_FAILURE() << "cannot listen on loopback";
    }
    port_ = ntohs(address.sin_port);
  }
  // Closing the socket frees the port again, which the test relies on when a Listener goes out of
  // scope.
  ~Listener() { close(fd_); }
  std::uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

TEST(LoopbackPort, TheLastPortIsKeptWhileItIsFree) {
  auto folder =
      std::filesystem::temp_directory_path() / ("quillmere-port-" + std::to_string(::getpid()));
  // The test never creates the webview folder, so rememberPort has to create it.
  auto file = folder / "webview" / "port";
  EXPECT_EQ(rememberedPort(file), 0) << "no file yet";

  std::uint16_t free_port = 0;
  {
    // The probe closes at the end of this block, so the remembered port is free when it is read
    // back.
    Listener probe;  // a port that was just free
    free_port = probe.port();
  }
  rememberPort(file, free_port);
  EXPECT_EQ(rememberedPort(file), free_port);
  {
    // While this listener holds the port, the remembered port is rejected and reads as 0.
    Listener other_program;
    rememberPort(file, other_program.port());
    EXPECT_EQ(rememberedPort(file), 0) << "taken by another program";
  }
  // Empty, non-numeric, out-of-range and negative texts all read as 0, and so does 80.
  for (const char* text : {"", "http", "80", "70000", "-1", "123456"}) {
    std::ofstream(file) << text;
    EXPECT_EQ(rememberedPort(file), 0) << '"' << text << '"';
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quillmere::shell
