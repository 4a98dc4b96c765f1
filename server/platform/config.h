// ServerConfig: every setting of quillmere-server, read once at start-up from
// defaults, then an optional configuration file, then QUILLMERE_* environment
// variables, then the command line (each later source wins).
//
// The configuration file holds one `key = value` per line; `#` starts a
// comment. Lists are comma-separated. Keys are the names documented in the
// README (for example `listen`, `data_dir`, `csp.connect_hosts`); the matching
// environment variable is the key upper-cased with dots turned into
// underscores and a QUILLMERE_ prefix (QUILLMERE_CSP_CONNECT_HOSTS).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillmere::platform {

struct ConfigError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ServerConfig {
  std::string listen_address = "127.0.0.1";
  std::uint16_t port = 8080;  // 0 picks a free port
  std::filesystem::path data_dir;
  unsigned threads = 2;
  std::string log_level = "info";
  std::string log_format = "text";  // or "json": one JSON object per line

  // Extra origins the interface may connect to (API and socket hosts besides
  // its own origin and the backend), and origins media may come from.
  std::vector<std::string> csp_connect_hosts;
  std::vector<std::string> csp_media_hosts;
  // "normal" (the default): every acknowledged write survives the server
  // process being killed; a power cut or system crash may lose the last few,
  // never half of one. "full" also keeps those, at a disk sync per commit
  // (about half the write rate). Written `store.synchronous = full|normal`.
  bool store_synchronous_full = false;
  // A libpq connection string ("host=... dbname=... user=..."): keep the
  // documents in that PostgreSQL database instead of the SQLite file in the
  // data folder. It may hold a password, so it is never logged.
  std::string store_postgres;
  // Field paths clients' queries may build indexes over, besides those the
  // interface uses (see platform/store/index_policy.h).
  std::vector<std::string> store_index_fields;

  // Web origins besides the server's own and the desktop window's that may
  // call the API (a separately hosted interface, for example).
  std::vector<std::string> cors_origins;
  // Host names the server answers to besides loopback names and IP
  // addresses ("quillmere.example.org", "*.example.org"); requests naming
  // any other host are refused (see host_policy.h).
  std::vector<std::string> allowed_hosts;
  // Reverse proxies (IP addresses or CIDR blocks) whose X-Forwarded-For
  // header names the client; without them the header is ignored and limits
  // per client address count the connecting address (client_address.h).
  std::vector<std::string> trusted_proxies;
  // Only right when every origin involved is served over HTTPS; on plain HTTP
  // it would rewrite the interface's own requests to https and break them.
  bool csp_upgrade_insecure_requests = false;

  // Who may read the Prometheus metrics at /metrics: "loopback" (the
  // default: callers on this machine), "token" (callers sending
  // `Authorization: Bearer <metrics.token>`, from anywhere), "open" or "off".
  // The token is never logged.
  std::string metrics_access = "loopback";
  std::string metrics_token;

  // Accounts and sessions.
  struct Auth {
    unsigned session_days = 30;  // a session unused this long expires
    // Base address of links sent by e-mail (password reset); empty means the
    // server's own origin.
    std::string public_url;
    // Google sign-in through OpenID Connect; refused until all three are set.
    // The secret is never logged.
    std::string google_issuer;
    std::string google_client_id;
    std::string google_client_secret;
    // Guests get a well-formed address at this domain; no mail goes there.
    std::string guest_email_domain = "guests.quillmere.app";
    // Limits on the account routes (0 lifts one): calls of each of sign-in,
    // sign-up, reset request and reset per client address per minute;
    // failed sign-ins per client address per 15 minutes (a device that
    // signed in to the account before is exempt); reset e-mails per e-mail
    // address per hour; guest accounts per client address per hour.
    unsigned calls_per_address_per_minute = 20;
    unsigned sign_in_failures_per_address = 20;
    unsigned reset_mails_per_hour = 3;
    unsigned guests_per_address_per_hour = 20;
  } auth;

  // What live listeners may hold (see platform/live/live_limits.h).
  struct Live {
    unsigned max_result_documents = 10000;  // per listener
    unsigned max_result_mb = 8;             // per listener
    unsigned max_total_result_mb = 256;     // all listeners' results together
    unsigned max_account_result_mb = 64;    // one account's listeners' results together
    unsigned listeners_per_connection = 100;
    unsigned listeners_per_account = 300;
    unsigned connections_per_address = 100;
    unsigned connections_per_account = 20;
    unsigned max_connections = 10000;
  } live;

  // Outgoing e-mail. Without an SMTP address messages are written to the
  // outbox folder in the data folder instead. The password is never logged.
  struct Mail {
    std::string smtp_url;  // smtp://host:port or smtps://host:port
    std::string smtp_user;
    std::string smtp_password;
    std::string from = "Quillmere <no-reply@quillmere.app>";
  } mail;

  // Base address of the initials-avatar service in generated avatar addresses;
  // empty means this server, which draws the badges itself. (The interface's
  // avatar choices take their base address from its build setting
  // VITE_AVATAR_SERVICE_URL.)
  struct Avatars {
    std::string initials_base;
  } avatars;

  // The AI provider: "offline" (the built-in analyst, the default), "gemini"
  // (a generate-content endpoint) or "openai" (a chat-completions endpoint).
  // The key is never logged nor sent to the interface.
  struct Ai {
    std::string provider = "offline";
    std::string base_url;
    std::string api_key;
    std::string model_pro;
    std::string model_flash;
    unsigned calls_per_hour = 120;  // per account; 0 lifts the limit
  } ai;

  // The file store: the largest upload (in MiB, at least 1) and how long an
  // upload no record holds is kept before it is swept.
  struct Files {
    unsigned max_mb = 5;
    unsigned sweep_hours = 24;
  } files;

  // Push delivery (Web Push with VAPID). The key file holds the server's
  // private key (owner-only; made on first start, in the data folder unless
  // named); servers sharing one database must share it. The subject is the
  // contact push services may use ("mailto:..." or "https://..."). Endpoints
  // on loopback over plain HTTP are refused unless allowed (a local push
  // service, or tests).
  struct Push {
    bool enabled = true;
    std::string subject = "mailto:no-reply@quillmere.app";
    std::filesystem::path key_file;
    unsigned max_attempts = 5;
    unsigned retry_seconds = 30;  // the first retry's delay; doubled each time
    bool allow_loopback_endpoints = false;
  } push;

  // Applies one `key = value` setting; throws ConfigError on an unknown key
  // or a bad value.
  void set(const std::string& key, const std::string& value);
};

// The user's data folder for Quillmere: $XDG_DATA_HOME/quillmere, else
// ~/.local/share/quillmere.
std::filesystem::path defaultDataDir();

// Creates the data folder (owner-only) if needed; throws std::runtime_error.
void prepareDataDir(const std::filesystem::path& dir);

// Reads `key = value` lines; throws ConfigError naming the file and line.
std::map<std::string, std::string> readConfigFile(const std::filesystem::path& file);

// Applies the file (when given) and then the environment onto `config`.
void loadConfig(ServerConfig& config, const std::filesystem::path& file, char** environment);

// Parses "host:port", "[v6]:port" or ":port"; throws ConfigError.
void parseListen(ServerConfig& config, const std::string& value);

}  // namespace quillmere::platform
