// quillmere-server: the standalone server. Serves the interface and, for
// teams, the shared backend that desktop programs and browsers connect to.
#include <spdlog/spdlog.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <filesystem>
#include <iostream>

#include "backend.h"
#include "platform/auth/admin_grant.h"
#include "platform/config.h"
#include "platform/logging.h"
#include "platform/maintenance/backup.h"
#include "platform/process_limits.h"
#include "web_assets.h"

extern char** environ;

namespace {

// `quillmere-server admin grant|revoke <email>`: sets the administrator flag
// of the account's profile in the configured store.
int runAdminCommand(quillmere::platform::ServerConfig config, bool grant, const std::string& who) {
  // Without a configured location the default data folder is used, the same one the server itself
  // opens.
  if (config.data_dir.empty()) config.data_dir = quillmere::platform::defaultDataDir();
  // Unless a PostgreSQL store is configured, the command requires quillmere.db to exist already,
  // so a mistyped folder is reported instead of being opened as an empty store.
  if (config.store_postgres.empty() && !std::filesystem::exists(config.data_dir / "quillmere.db")) {
    std::cerr << "quillmere-server: no Quillmere data in " << config.data_dir.string() << "\n";
    return 1;
  }
  try {
    auto store = quillmere::openStore(config);
    // setAdmin resolves `who`, which may be an e-mail address or an account id, and returns the
    // account's uid for the confirmation message.
    auto uid = quillmere::auth::setAdmin(*store, who, grant);
    std::cout << (grant ? "granted administrator rights to " : "revoked administrator rights of ")
              << who << " (account " << uid << ")" << std::endl;
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "quillmere-server: " << error.what() << "\n";
    return 1;
  }
}

// `quillmere-server backup FILE` / `restore FILE`.
int runBackupCommand(quillmere::platform::ServerConfig config, bool backup,
                     const std::string& file) {
  // Backup and restore both act on the resolved data folder, so they use the same default as the
  // server and the admin command.
  if (config.data_dir.empty()) config.data_dir = quillmere::platform::defaultDataDir();
  try {
    if (backup) {
      quillmere::platform::backupDataDir(config, file);
      std::cout << "backed up " << config.data_dir.string() << " to " << file << std::endl;
    } else {
      quillmere::platform::restoreDataDir(config, file);
      std::cout << "restored " << config.data_dir.string() << " from " << file << std::endl;
    }
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "quillmere-server: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quillmere::platform;

  CLI::App app{"quillmere-server: the Quillmere backend and interface server"};
  app.set_version_flag("--version", "quillmere-server 0.1.0");
  std::string config_file, listen, data_dir, log_level;
  app.add_option("-c,--config", config_file, "Configuration file (key = value lines)")
      ->check(CLI::ExistingFile);
  app.add_option("-l,--listen", listen, "Address and port to listen on [127.0.0.1:8080]");
  app.add_option("-d,--data-dir", data_dir,
                 "Data location [$XDG_DATA_HOME/quillmere or ~/.local/share/quillmere]");
  app.add_option("--log-level", log_level, "trace, debug, info, warn, error or off [info]");

  // Without a subcommand the server starts.
  auto* admin = app.add_subcommand("admin", "Grant or revoke administrator rights");
  admin->require_subcommand(1);
  std::string admin_who;
  auto* grant =
      admin->add_subcommand("grant", "Make the account with this e-mail an administrator");
  grant->add_option("email", admin_who, "E-mail address (or account id)")->required();
  auto* revoke = admin->add_subcommand("revoke", "Take administrator rights away again");
  revoke->add_option("email", admin_who, "E-mail address (or account id)")->required();
  std::string backup_file;
  auto* backup = app.add_subcommand(
      "backup", "Copy the data folder's documents and files into FILE (while the server runs)");
  backup->add_option("file", backup_file, "The backup file to write (must not exist)")->required();
  auto* restore = app.add_subcommand(
      "restore", "Replace the data folder's documents with a backup (the server must be stopped)");
  restore->add_option("file", backup_file, "A file written by backup")
      ->required()
      ->check(CLI::ExistingFile);
  // Fallthrough lets the main options such as -c or -d also be given after a subcommand's name,
  // where the parent parses them.
  for (auto* command : {admin, grant, revoke, backup, restore}) command->fallthrough();
  // On a parse error, --help or --version, this macro returns from main with CLI11's exit code.
  CLI11_PARSE(app, argc, argv);

  ServerConfig config;
  try {
    // The configuration file and the environment are read first, and then the command-line options
    // override them.
    loadConfig(config, config_file, environ);
    if (!listen.empty()) parseListen(config, listen);
    if (!data_dir.empty()) config.set("data_dir", data_dir);
    if (!log_level.empty()) config.set("log.level", log_level);
  } catch (const ConfigError& error) {
    std::cerr << "quillmere-server: " << error.what() << "\n";
    // A bad configuration exits with 2, while a failing command or a failed start exits with 1.
    return 2;
  }
  // The maintenance subcommands return here, before logging is set up and before any server thread
  // exists.
  if (admin->parsed()) return runAdminCommand(config, grant->parsed(), admin_who);
  if (backup->parsed() || restore->parsed()) {
    return runBackupCommand(config, backup->parsed(), backup_file);
  }
  setupLogging(config.log_level, config.log_format);
  spdlog::debug("server: open file limit: {}", raiseOpenFileLimit());

  // Block the stop signals before any thread starts so that only the wait
  // below receives them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  // Threads inherit the creating thread's signal mask, so every thread that server.start() creates
  // keeps SIGINT and SIGTERM blocked.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  // The static table is built once and is destroyed only after main returns, so it outlives
  // `server`, which holds it.
  static const quillmere::assets::AssetTable assets(web_assets());
  quillmere::Backend server(config, assets);
  try {
    server.start();
  } catch (const std::exception& error) {
    spdlog::critical("server: cannot start: {}", error.what());
    return 1;
  }
  std::cout << "Quillmere is running: open " << server.origin() << "/ in a browser" << std::endl;

  int received = 0;
  sigwait(&stop_signals, &received);
  // The wait set contains only SIGINT and SIGTERM, so any value other than SIGINT is SIGTERM.
  spdlog::info("server: received {}, stopping", received == SIGINT ? "SIGINT" : "SIGTERM");
  server.stop();
  return 0;
}
