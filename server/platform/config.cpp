/*
 * Turns settings text into a ServerConfig and prepares the data folder. ServerConfig::set
 * validates and stores one key at a time, throwing ConfigError that names the key on a bad value
 * or an unknown key. loadConfig first applies the file's settings, read by readConfigFile from
 * "key = value" lines, and then the QUILLMERE_ environment variables, so a variable overrides the
 * same key from the file. List settings are comma-separated and trimmed, and origins and hosts
 * must pass checkedSource.
 */
#include "config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "client_address.h"

namespace quillmere::platform {
namespace {

std::string trim(std::string_view text) {
  // Trims spaces, tabs, CR and LF, so files with CRLF line endings read the same way.
  // All-whitespace text gives an empty string.
  auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  auto end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

// Empty items are dropped, so "a,,b," gives {"a","b"} and an empty value gives an empty list.
std::vector<std::string> splitList(const std::string& value) {
  std::vector<std::string> items;
  std::string_view rest = value;
  while (!rest.empty()) {
    auto comma = rest.find(',');
    auto item = trim(rest.substr(0, comma));
    if (!item.empty()) items.push_back(std::move(item));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return items;
}

// A source expression that goes into the entry document's security policy;
// anything that could end the directive, the attribute or the tag is refused.
std::string checkedSource(const std::string& key, const std::string& source) {
  bool ok = !source.empty() && std::all_of(source.begin(), source.end(), [](unsigned char c) {
    return std::isalnum(c) ||
           std::string_view("-._~:/*[]%").find(static_cast<char>(c)) != std::string_view::npos;
  });
  if (!ok) throw ConfigError(key + ": not a valid origin or host: \"" + source + "\"");
  return source;
}

template <typename Number>
Number parseNumber(const std::string& key, const std::string& value, Number max) {
  Number number{};
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // from_chars must consume the whole value and the result must not exceed max. Empty text, a
  // sign, a non-digit or an overflow of Number all throw: "threads = 300" fails against the limit
  // of 256.
  if (error != std::errc{} || end != value.data() + value.size() || number > max) {
    throw ConfigError(key + ": not a valid number: \"" + value + "\"");
  }
  return number;
}

bool parseBool(const std::string& key, const std::string& value) {
  // Only these exact lower-case spellings are accepted; "True" or "on" throws.
  if (value == "true" || value == "1" || value == "yes") return true;
  if (value == "false" || value == "0" || value == "no") return false;
  throw ConfigError(key + ": expected true or false, got \"" + value + "\"");
}

}  // namespace

void parseListen(ServerConfig& config, const std::string& value) {
  // The split is at the last colon, so IPv6 hosts keep their own colons. "[::1]:8080" gives host
  // "::1" and port 8080, and ":8080" listens on 0.0.0.0. A port of 0 passes, since only values
  // above 65535 are rejected.
  auto colon = value.rfind(':');
  if (colon == std::string::npos)
    throw ConfigError("listen: expected host:port, got \"" + value + "\"");
  std::string host = value.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  config.port = parseNumber<std::uint16_t>("listen", value.substr(colon + 1), 65535);
  config.listen_address = host.empty() ? "0.0.0.0" : host;
}

namespace {

// The live.* setting named `key`, if it is one.
unsigned* liveLimit(ServerConfig& config, std::string_view key) {
  auto& live = config.live;
  // Maps each live.* name to a member pointer. A new live limit needs an entry both here and in
  // loadConfig's kKeys, or it cannot be set from the environment.
  static constexpr std::pair<std::string_view, unsigned ServerConfig::Live::*> kLimits[] = {
      {"live.max_result_documents", &ServerConfig::Live::max_result_documents},
      {"live.max_result_mb", &ServerConfig::Live::max_result_mb},
      {"live.max_total_result_mb", &ServerConfig::Live::max_total_result_mb},
      {"live.max_account_result_mb", &ServerConfig::Live::max_account_result_mb},
      {"live.listeners_per_connection", &ServerConfig::Live::listeners_per_connection},
      {"live.listeners_per_account", &ServerConfig::Live::listeners_per_account},
      {"live.connections_per_address", &ServerConfig::Live::connections_per_address},
      {"live.connections_per_account", &ServerConfig::Live::connections_per_account},
      {"live.max_connections", &ServerConfig::Live::max_connections}};
  for (const auto& [name, member] : kLimits) {
    // The returned pointer points into `config` and stays valid as long as it does.
    if (name == key) return &(live.*member);
  }
  return nullptr;
}

}  // namespace

void ServerConfig::set(const std::string& key, const std::string& value) {
  if (key == "listen") {
    parseListen(*this, value);
  } else if (key == "data_dir") {
    if (value.empty()) throw ConfigError("data_dir: must not be empty");
    data_dir = value;
  } else if (key == "threads") {
    threads = parseNumber<unsigned>(key, value, 256);
    // 0 passes parseNumber, so it is rejected separately here.
    if (threads == 0) throw ConfigError("threads: must be at least 1");
  } else if (key == "log.level") {
    static constexpr std::string_view kLevels[] = {"trace", "debug", "info",
                                                   "warn",  "error", "off"};
    if (std::find(std::begin(kLevels), std::end(kLevels), value) == std::end(kLevels)) {
      throw ConfigError("log.level: expected trace, debug, info, warn, error or off");
    }
    log_level = value;
  } else if (key == "log.format") {
    if (value != "text" && value != "json") throw ConfigError("log.format: expected text or json");
    log_format = value;
  } else if (key == "csp.connect_hosts" || key == "csp.media_hosts") {
    // Each assignment replaces the whole list rather than appending to it, so an environment
    // variable replaces the file's list entirely.
    auto& list = key == "csp.connect_hosts" ? csp_connect_hosts : csp_media_hosts;
    list.clear();
    for (const auto& item : splitList(value)) list.push_back(checkedSource(key, item));
  } else if (key == "store.synchronous") {
    if (value != "full" && value != "normal") {
      throw ConfigError("store.synchronous: expected full or normal");
    }
    store_synchronous_full = value == "full";
  } else if (key == "metrics.access") {
    static constexpr std::string_view kAccess[] = {"loopback", "token", "open", "off"};
    if (std::find(std::begin(kAccess), std::end(kAccess), value) == std::end(kAccess)) {
      throw ConfigError("metrics.access: expected loopback, token, open or off");
    }
    metrics_access = value;
  } else if (key == "metrics.token") {
    metrics_token = value;
  } else if (key == "store.postgres") {
    store_postgres = value;
  } else if (key == "store.index_fields") {
    // Index field names are stored as given, with no check beyond splitting and trimming.
    store_index_fields = splitList(value);
  } else if (key == "cors.origins") {
    cors_origins.clear();
    for (const auto& item : splitList(value)) cors_origins.push_back(checkedSource(key, item));
  } else if (key == "allowed_hosts") {
    allowed_hosts.clear();
    for (const auto& item : splitList(value)) {
      if (item.find_first_of(":/ ") != std::string::npos) {
        throw ConfigError("allowed_hosts: expected host names, got \"" + item + "\"");
      }
      allowed_hosts.push_back(item);
    }
  } else if (key == "trusted_proxies") {
    trusted_proxies = splitList(value);
    // Each entry is validated now, so a malformed address or CIDR block fails while loading. The
    // strings are stored unparsed and parsed again when ClientAddressPolicy is built.
    for (const auto& item : trusted_proxies) ClientAddressPolicy::checkEntry(item);
  } else if (auto limit = liveLimit(*this, key)) {
    *limit = parseNumber<unsigned>(key, value, 100'000'000);
    if (*limit == 0) throw ConfigError(key + ": must be at least 1");
  } else if (key == "auth.calls_per_address_per_minute") {
    // The auth.* rate settings accept 0, unlike the live.* limits and auth.session_days.
    auth.calls_per_address_per_minute = parseNumber<unsigned>(key, value, 1'000'000);
  } else if (key == "auth.sign_in_failures_per_address") {
    auth.sign_in_failures_per_address = parseNumber<unsigned>(key, value, 1'000'000);
  } else if (key == "auth.reset_mails_per_hour") {
    auth.reset_mails_per_hour = parseNumber<unsigned>(key, value, 1'000'000);
  } else if (key == "auth.guests_per_address_per_hour") {
    auth.guests_per_address_per_hour = parseNumber<unsigned>(key, value, 1'000'000);
  } else if (key == "csp.upgrade_insecure_requests") {
    csp_upgrade_insecure_requests = parseBool(key, value);
  } else if (key == "auth.session_days") {
    auth.session_days = parseNumber<unsigned>(key, value, 3650);
    if (auth.session_days == 0) throw ConfigError("auth.session_days: must be at least 1");
  } else if (key == "auth.public_url") {
    // An empty public URL is stored as it is, bypassing checkedSource, which would refuse an empty
    // source.
    auth.public_url = value.empty() ? value : checkedSource(key, value);
  } else if (key == "auth.google.issuer") {
    auth.google_issuer = value;
  } else if (key == "auth.google.client_id") {
    auth.google_client_id = value;
  } else if (key == "auth.google.client_secret") {
    auth.google_client_secret = value;
  } else if (key == "profiles.guest_email_domain") {
    if (value.empty()) throw ConfigError("profiles.guest_email_domain: must not be empty");
    auth.guest_email_domain = value;
  } else if (key == "mail.smtp_url") {
    mail.smtp_url = value;
  } else if (key == "mail.smtp_user") {
    mail.smtp_user = value;
  } else if (key == "mail.smtp_password") {
    mail.smtp_password = value;
  } else if (key == "mail.from") {
    mail.from = value;
  } else if (key == "avatars.initials_base") {
    avatars.initials_base = value.empty() ? value : checkedSource(key, value);
  } else if (key == "ai.provider") {
    if (value != "offline" && value != "gemini" && value != "openai") {
      throw ConfigError("ai.provider: expected offline, gemini or openai");
    }
    ai.provider = value;
  } else if (key == "ai.base_url") {
    ai.base_url = value;
  } else if (key == "ai.api_key") {
    ai.api_key = value;
  } else if (key == "ai.model_pro") {
    ai.model_pro = value;
  } else if (key == "ai.model_flash") {
    ai.model_flash = value;
  } else if (key == "ai.calls_per_hour") {
    ai.calls_per_hour = parseNumber<unsigned>(key, value, 1000000);
  } else if (key == "files.max_mb") {
    files.max_mb = parseNumber<unsigned>(key, value, 64);
  } else if (key == "files.sweep_hours") {
    files.sweep_hours = parseNumber<unsigned>(key, value, 24 * 365);
  } else if (key == "push.enabled") {
    push.enabled = parseBool(key, value);
  } else if (key == "push.subject") {
    if (!value.starts_with("mailto:") && !value.starts_with("https://")) {
      throw ConfigError("push.subject: expected a mailto: or https: address");
    }
    push.subject = value;
  } else if (key == "push.key_file") {
    push.key_file = value;
  } else if (key == "push.max_attempts") {
    // A value of 0 is raised to 1 rather than refused.
    push.max_attempts = std::max(1u, parseNumber<unsigned>(key, value, 20));
  } else if (key == "push.retry_seconds") {
    push.retry_seconds = parseNumber<unsigned>(key, value, 24 * 3600);
  } else if (key == "push.allow_loopback_endpoints") {
    push.allow_loopback_endpoints = parseBool(key, value);
  } else {
    throw ConfigError("unknown setting \"" + key + "\"");
  }
}

std::filesystem::path defaultDataDir() {
  // XDG_DATA_HOME is used only when it is an absolute path. Otherwise the folder falls back to
  // HOME, and then to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    return std::filesystem::path(xdg) / "quillmere";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "quillmere";
  }
  return std::filesystem::current_path() / ".quillmere";
}

void prepareDataDir(const std::filesystem::path& dir) {
  std::error_code error;
  // create_directories also succeeds when the folder already exists. Only a failure to create it
  // throws here.
  std::filesystem::create_directories(dir, error);
  if (error) {
    throw std::runtime_error("cannot create the data folder " + dir.string() + ": " +
                             error.message());
  }
  // The data folder holds accounts and secrets: owner only.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, error);
}

std::map<std::string, std::string> readConfigFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw ConfigError("cannot read configuration file " + file.string());
  std::map<std::string, std::string> settings;
  std::string line;
  // `number` counts every physical line, including blanks and comments, so an error points at the
  // actual line in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    auto text = trim(line);
    // Only a line whose first non-blank character is '#' is a comment; a '#' later in a line is
    // part of the value.
    if (text.empty() || text.front() == '#') continue;
    // The split is at the first '=', so a value may itself contain '='. A repeated key keeps its
    // last value, and an empty key later fails in set as an unknown setting.
    auto equals = text.find('=');
    if (equals == std::string::npos) {
      throw ConfigError(file.string() + ":" + std::to_string(number) + ": expected key = value");
    }
    settings[trim(std::string_view(text).substr(0, equals))] =
        trim(std::string_view(text).substr(equals + 1));
  }
  return settings;
}

void loadConfig(ServerConfig& config, const std::filesystem::path& file, char** environment) {
  if (!file.empty()) {
    // Settings are applied in the map's sorted key order, not in file order. Any ConfigError is
    // rethrown with the file name in front.
    for (const auto& [key, value] : readConfigFile(file)) {
      try {
        config.set(key, value);
      } catch (const ConfigError& error) {
        throw ConfigError(file.string() + ": " + error.what());
      }
    }
  }
  // These are the keys an environment variable may set. A key missing from this list can only be
  // set from the file.
  static constexpr std::string_view kKeys[] = {"listen",
                                               "data_dir",
                                               "threads",
                                               "log.level",
                                               "log.format",
                                               "metrics.access",
                                               "metrics.token",
                                               "allowed_hosts",
                                               "trusted_proxies",
                                               "live.max_result_documents",
                                               "live.max_result_mb",
                                               "live.max_total_result_mb",
                                               "live.max_account_result_mb",
                                               "live.listeners_per_connection",
                                               "live.listeners_per_account",
                                               "live.connections_per_address",
                                               "live.connections_per_account",
                                               "live.max_connections",
                                               "auth.calls_per_address_per_minute",
                                               "auth.sign_in_failures_per_address",
                                               "auth.reset_mails_per_hour",
                                               "auth.guests_per_address_per_hour",
                                               "store.index_fields",
                                               "csp.connect_hosts",
                                               "csp.media_hosts",
                                               "csp.upgrade_insecure_requests",
                                               "cors.origins",
                                               "store.synchronous",
                                               "store.postgres",
                                               "auth.session_days",
                                               "auth.public_url",
                                               "auth.google.issuer",
                                               "auth.google.client_id",
                                               "auth.google.client_secret",
                                               "profiles.guest_email_domain",
                                               "mail.smtp_url",
                                               "mail.smtp_user",
                                               "mail.smtp_password",
                                               "mail.from",
                                               "avatars.initials_base",
                                               "ai.provider",
                                               "ai.base_url",
                                               "ai.api_key",
                                               "ai.model_pro",
                                               "ai.model_flash",
                                               "ai.calls_per_hour",
                                               "files.max_mb",
                                               "files.sweep_hours",
                                               "push.enabled",
                                               "push.subject",
                                               "push.key_file",
                                               "push.max_attempts",
                                               "push.retry_seconds",
                                               "push.allow_loopback_endpoints"};
  // `environment` is a null-terminated array of "NAME=value" strings; a null pointer skips this
  // step entirely.
  for (char** entry = environment; entry && *entry; ++entry) {
    std::string_view variable(*entry);
    auto equals = variable.find('=');
    if (equals == std::string_view::npos || !variable.starts_with("QUILLMERE_")) continue;
    auto name = variable.substr(0, equals);
    for (auto key : kKeys) {
      std::string expected = "QUILLMERE_";
      // Dots become underscores and letters become upper case, so "auth.google.client_id" is read
      // from QUILLMERE_AUTH_GOOGLE_CLIENT_ID. A QUILLMERE_ variable that matches no key is
      // ignored, while an unknown key in the file throws.
      for (char c : key) expected += c == '.' ? '_' : static_cast<char>(std::toupper(c));
      if (name == expected) {
        try {
          // The value is everything after the variable's first '='. Errors are rethrown with the
          // variable's name in front.
          config.set(std::string(key), std::string(variable.substr(equals + 1)));
        } catch (const ConfigError& error) {
          throw ConfigError(std::string(name) + ": " + error.what());
        }
      }
    }
  }
}

}  // namespace quillmere::platform
