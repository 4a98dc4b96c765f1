// quillmere: the desktop program. Unless a backend address is configured, runs
// the server in-process on a loopback port with its data in the user's data
// folder, then opens the one window on the interface that server serves.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>

#include "app_settings.h"
#include "backend.h"
#include "desktop_window.h"
#include "loopback_port.h"
#include "platform/config.h"
#include "platform/logging.h"
#include "smoke_run.h"
#include "web_assets.h"

extern char** environ;

namespace {

using namespace quillmere;

bool isHttpOrigin(const std::string& text) {
  static const std::regex origin(R"(https?://(\[[0-9a-fA-F:.]+\]|[A-Za-z0-9.-]+)(:[0-9]{1,5})?)");
  return std::regex_match(text, origin);
}

std::string fromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// When the kernel started this process (before the loader mapped our
// libraries), so start-up figures include loading; falls back to now. The
// start is read in clock ticks since boot and set against the boot clock.
std::chrono::system_clock::time_point processStartTime() {
  auto now = std::chrono::system_clock::now();
  std::ifstream stat_file("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(stat_file)), {});
  auto name_end = stat.rfind(')');
  if (name_end == std::string::npos) return now;
  // After the parenthesised command name come fields 3, 4, ...; 22 is starttime.
  std::istringstream fields(stat.substr(name_end + 2));
  std::string field;
  for (int index = 3; index <= 22 && fields >> field; ++index) {
  }
  timespec boot{};
  if (field.empty() || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return now;
  double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  double running = static_cast<double>(boot.tv_sec) + boot.tv_nsec / 1e9 - started;
  return now - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                   std::chrono::duration<double>(running));
}

// Loads the interface once the built-in server is listening (or at once with
// --backend); lives on the main thread but for `server_started`, which the
// server's start-up thread fulfils before it queues onServerStarted.
struct Startup {
  std::future<void> server_started;  // valid only with a built-in server
  std::string origin;
  std::string dev_url;  // load this instead of the server's page (--dev)
  shell::DesktopWindow* window = nullptr;
  shell::SmokeRun* smoke_run = nullptr;
  bool failed = false;

  static gboolean onServerStarted(gpointer data) {
    auto* self = static_cast<Startup*>(data);
    if (self->server_started.valid()) {
      try {
        self->server_started.get();
      } catch (const std::exception& error) {
        std::cerr << "quillmere: cannot start the built-in server: " << error.what() << "\n";
        self->failed = true;
        gtk_main_quit();
        return G_SOURCE_REMOVE;
      }
    }
    if (self->smoke_run) self->smoke_run->serverReady();
    self->window->load(self->dev_url.empty() ? self->origin + "/" : self->dev_url);
    return G_SOURCE_REMOVE;
  }
};

gboolean quitOnSignal(gpointer) {
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quillmere;

  CLI::App app{"Quillmere: turn ideas into working projects together"};
  app.set_version_flag("--version", "Quillmere " + std::string(shell::kVersion));
  std::string backend = fromEnvironment("QUILLMERE_BACKEND");
  std::string dev_url = fromEnvironment("QUILLMERE_DEV_URL");
  std::string config_file, data_dir;
  std::string download_dir;
  bool dev = false, smoke = false, automation = false;
  app.add_option("--backend", backend,
                 "Use the quillmere-server at this origin instead of the built-in one "
                 "(e.g. https://quillmere.example.org) [$QUILLMERE_BACKEND]");
  app.add_flag("--dev", dev,
               "Load the interface from its development server, which passes /v1 on to "
               "--backend (start both with the same QUILLMERE_BACKEND)");
  app.add_option("--dev-url", dev_url, "Development server address [$QUILLMERE_DEV_URL]");
  app.add_option("-c,--config", config_file, "Configuration file of the built-in server")
      ->check(CLI::ExistingFile);
  app.add_option("-d,--data-dir", data_dir, "Data location of the built-in server");
  app.add_flag("--smoke-test", smoke,
               "Open the window, wait for the interface to mount, print a report and exit");
  app.add_flag("--automation", automation,
               "Let a WebDriver (WebKitWebDriver) drive the window; it passes this flag itself");
  app.add_option("--download-dir", download_dir,
                 "Save downloads in this folder without asking where");
  CLI11_PARSE(app, argc, argv);

  platform::ServerConfig config;
  try {
    platform::loadConfig(config, config_file, environ);
    if (!data_dir.empty()) config.set("data_dir", data_dir);
  } catch (const platform::ConfigError& error) {
    std::cerr << "quillmere: " << error.what() << "\n";
    return 2;
  }
  if (!backend.empty() && !isHttpOrigin(backend)) {
    std::cerr << "quillmere: --backend must be an origin such as https://host:port, got \""
              << backend << "\"\n";
    return 2;
  }
  if (dev && backend.empty()) {
    std::cerr << "quillmere: --dev needs --backend (or QUILLMERE_BACKEND): the development "
                 "server passes the interface's requests on to that server\n";
    return 2;
  }
  if (config.data_dir.empty()) config.data_dir = platform::defaultDataDir();
  platform::setupLogging(config.log_level);

  auto noDisplay = [] {
    std::cerr << "quillmere: cannot open the window: no graphical display is available "
                 "(DISPLAY or WAYLAND_DISPLAY is unset or unreachable).\n"
                 "Run quillmere-server instead and open its address in a browser.\n";
    return 1;
  };
  // Without a display to try, fail before the server makes its data folder.
  if (fromEnvironment("DISPLAY").empty() && fromEnvironment("WAYLAND_DISPLAY").empty()) {
    return noDisplay();
  }

  static const assets::AssetTable table(web_assets());
  // The built-in server listens on loopback only, on the port of its last run
  // (see loopback_port.h) or else one of the system's choosing. It opens its
  // store and starts listening on its own thread while GTK connects to the
  // display and the window is built and mapped; the main loop hears when it
  // is ready (see Startup).
  std::optional<Backend> server;
  Startup startup;
  auto storage_dir = config.data_dir / "webview";
  auto port_file = storage_dir / "port";
  if (backend.empty()) {
    config.listen_address = "127.0.0.1";
    config.port = shell::rememberedPort(port_file);
    server.emplace(config, table);
    startup.server_started =
        std::async(std::launch::async, [&server, &startup, config, port_file]() mutable {
          struct Notify {
            Startup& startup;
            ~Notify() { g_idle_add(&Startup::onServerStarted, &startup); }
          } notify{startup};
          std::uint16_t port = 0;
          try {
            port = server->start();
          } catch (const std::exception& error) {
            if (config.port == 0) throw;
            // Taken since it was checked: this run's page storage starts empty.
            spdlog::warn("port {} is taken ({}); the built-in server takes another", config.port,
                         error.what());
            config.port = 0;
            server.emplace(config, table);
            port = server->start();
          }
          shell::rememberPort(port_file, port);
          startup.origin = server->origin();
        });
  } else {
    startup.origin = backend;
  }

  g_set_prgname(std::string(shell::kApplicationId).c_str());
  g_set_application_name(std::string(shell::kProductName).c_str());
  if (!gtk_init_check(&argc, &argv)) return noDisplay();

  // The window shows the interface as its server serves it, so the page, its
  // API calls, its live connection and its service worker share one origin.
  shell::WindowOptions options;
  options.storage_dir = storage_dir;
  options.developer_tools = dev;
  options.automation = automation;
  if (!download_dir.empty()) options.download_folder = download_dir;

  int exit_code = 0;
  {
    shell::DesktopWindow window(options);
    std::optional<shell::SmokeRun> smoke_run;
    if (smoke) smoke_run.emplace(window, processStartTime(), std::chrono::seconds(60));
    startup.window = &window;
    startup.smoke_run = smoke_run ? &*smoke_run : nullptr;
    startup.dev_url = dev ? (dev_url.empty() ? QUILLMERE_DEV_URL : dev_url) : "";
    // On screen at once; the page loads when the server is ready.
    window.show();
    if (server) {
      window.startEngine();
    } else {
      Startup::onServerStarted(&startup);
    }
    g_unix_signal_add(SIGINT, quitOnSignal, nullptr);
    g_unix_signal_add(SIGTERM, quitOnSignal, nullptr);
    gtk_main();
    if (startup.failed) {
      exit_code = 1;
    } else if (smoke_run) {
      exit_code = smoke_run->exitCode();
    }
  }
  if (server) server->stop();
  return exit_code;
}
