#include "platform/config.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quillmere::platform {
namespace {

TEST(ServerConfig, AcceptsEachSetting) {
  ServerConfig config;
  config.set("listen", "0.0.0.0:9000");
  config.set("data_dir", "/var/lib/quillmere");
  config.set("threads", "4");
  config.set("log.level", "debug");
  config.set("csp.connect_hosts", " https://api.example.org , wss://live.example.org ");
  config.set("csp.upgrade_insecure_requests", "true");
  config.set("allowed_hosts", "team.example.org, *.example.net");
  EXPECT_EQ(config.listen_address, "0.0.0.0");
  EXPECT_EQ(config.port, 9000);
  EXPECT_EQ(config.data_dir, "/var/lib/quillmere");
  EXPECT_EQ(config.threads, 4u);
  EXPECT_EQ(config.log_level, "debug");
  EXPECT_EQ(config.csp_connect_hosts,
            (std::vector<std::string>{"https://api.example.org", "wss://live.example.org"}));
  EXPECT_TRUE(config.csp_upgrade_insecure_requests);
  EXPECT_EQ(config.allowed_hosts, (std::vector<std::string>{"team.example.org", "*.example.net"}));
}

TEST(ServerConfig, SubsystemSettings) {
  ServerConfig config;
  config.set("auth.session_days", "7");
  config.set("auth.google.client_secret", "s3cret");
  config.set("profiles.guest_email_domain", "guests.example.org");
  config.set("mail.smtp_url", "smtps://mail.example.org:465");
  config.set("avatars.initials_base", "https://avatars.example.org");
  config.set("ai.provider", "openai");
  config.set("ai.calls_per_hour", "0");
  config.set("live.max_result_mb", "16");
  config.set("live.connections_per_address", "500");
  config.set("auth.guests_per_address_per_hour", "0");
  EXPECT_EQ(config.live.max_result_mb, 16u);
  EXPECT_EQ(config.live.connections_per_address, 500u);
  EXPECT_EQ(config.auth.guests_per_address_per_hour, 0u);
  EXPECT_EQ(config.auth.session_days, 7u);
  EXPECT_EQ(config.auth.google_client_secret, "s3cret");
  EXPECT_EQ(config.auth.guest_email_domain, "guests.example.org");
  EXPECT_EQ(config.mail.smtp_url, "smtps://mail.example.org:465");
  EXPECT_EQ(config.avatars.initials_base, "https://avatars.example.org");
  EXPECT_EQ(config.ai.provider, "openai");
  EXPECT_EQ(config.ai.calls_per_hour, 0u);
}

TEST(ServerConfig, ListenForms) {
  struct Case {
    const char* text;
    const char* address;
    std::uint16_t port;
  };
  for (auto [text, address, port] : {Case{"127.0.0.1:8080", "127.0.0.1", 8080},
                                     Case{":7000", "0.0.0.0", 7000}, Case{"[::1]:0", "::1", 0}}) {
    ServerConfig config;
    parseListen(config, text);
    EXPECT_EQ(config.listen_address, address) << text;
    EXPECT_EQ(config.port, port) << text;
  }
}

TEST(ServerConfig, RefusesBadValuesWithTheKeyInTheMessage) {
  struct Case {
    const char* key;
    const char* value;
  };
  for (auto [key, value] :
       {Case{"listen", "localhost"}, Case{"listen", "host:70000"}, Case{"threads", "0"},
        Case{"threads", "two"}, Case{"log.level", "loud"}, Case{"data_dir", ""},
        Case{"auth.session_days", "0"}, Case{"ai.provider", "magic"},
        // a live limit of 0 would refuse every listener
        Case{"live.listeners_per_connection", "0"}, Case{"live.max_result_mb", "lots"},
        Case{"profiles.guest_email_domain", ""},
        // an avatar base lands in image addresses stored with profiles
        Case{"avatars.initials_base", "https://a.org\"onerror=\""},
        Case{"csp.upgrade_insecure_requests", "maybe"},
        // would end the policy directive or the HTML attribute
        Case{"csp.connect_hosts", "https://a.org; script-src *"},
        Case{"csp.media_hosts", "https://a.org\"><script>"}, Case{"no.such.key", "1"},
        // a host name, not an origin
        Case{"allowed_hosts", "https://team.example.org"}}) {
    ServerConfig config;
    try {
      config.set(key, value);
      ADD_FAILURE() << key << " = " << value << " was accepted";
    } catch (const ConfigError& error) {
      std::string message = error.what();
      EXPECT_NE(message.find(key), std::string::npos) << message;
    }
  }
}

class ConfigFileTest : public ::testing::Test {
 protected:
  std::filesystem::path write(const std::string& text) {
    auto path = std::filesystem::temp_directory_path() /
                ("quillmere-config-test-" + std::to_string(::getpid()) + ".conf");
    std::ofstream(path) << text;
    files_.push_back(path);
    return path;
  }
  void TearDown() override {
    for (auto& file : files_) std::filesystem::remove(file);
  }
  std::vector<std::filesystem::path> files_;
};

TEST_F(ConfigFileTest, FileThenEnvironmentWin) {
  auto file = write("# team server\n\nlisten = 0.0.0.0:8443\nthreads=3\n  log.level = warn  \n");
  std::string listen = "QUILLMERE_LISTEN=127.0.0.1:9999";
  std::string hosts = "QUILLMERE_CSP_MEDIA_HOSTS=https://media.example.org";
  std::string unrelated = "QUILLMERE_BACKEND=http://elsewhere";  // the desktop program's, not ours
  char* environment[] = {listen.data(), hosts.data(), unrelated.data(), nullptr};
  ServerConfig config;
  loadConfig(config, file, environment);
  EXPECT_EQ(config.listen_address, "127.0.0.1");
  EXPECT_EQ(config.port, 9999);
  EXPECT_EQ(config.threads, 3u);
  EXPECT_EQ(config.log_level, "warn");
  EXPECT_EQ(config.csp_media_hosts, std::vector<std::string>{"https://media.example.org"});
}

TEST_F(ConfigFileTest, EveryServerSettingCanComeFromTheEnvironment) {
  std::vector<std::string> variables = {
      "QUILLMERE_LOG_FORMAT=json",
      "QUILLMERE_METRICS_ACCESS=token",
      "QUILLMERE_METRICS_TOKEN=t0ken",
      "QUILLMERE_ALLOWED_HOSTS=team.example.org",
      "QUILLMERE_STORE_INDEX_FIELDS=extra.field",
      "QUILLMERE_TRUSTED_PROXIES=10.0.0.1",
      "QUILLMERE_LIVE_LISTENERS_PER_ACCOUNT=50",
      "QUILLMERE_AUTH_CALLS_PER_ADDRESS_PER_MINUTE=7",
  };
  std::vector<char*> environment;
  for (auto& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  ServerConfig config;
  loadConfig(config, {}, environment.data());
  EXPECT_EQ(config.log_format, "json");
  EXPECT_EQ(config.metrics_access, "token");
  EXPECT_EQ(config.metrics_token, "t0ken");
  EXPECT_EQ(config.allowed_hosts, std::vector<std::string>{"team.example.org"});
  EXPECT_EQ(config.store_index_fields, std::vector<std::string>{"extra.field"});
  EXPECT_EQ(config.trusted_proxies, std::vector<std::string>{"10.0.0.1"});
  EXPECT_EQ(config.live.listeners_per_account, 50u);
  EXPECT_EQ(config.auth.calls_per_address_per_minute, 7u);
}

TEST_F(ConfigFileTest, ErrorsNameTheFileAndLine) {
  auto file = write("listen = 127.0.0.1:1\nthis line has no equals sign\n");
  ServerConfig config;
  try {
    loadConfig(config, file, nullptr);
    FAIL() << "accepted";
  } catch (const ConfigError& error) {
    EXPECT_NE(std::string(error.what()).find(file.string() + ":2"), std::string::npos)
        << error.what();
  }
  EXPECT_THROW(loadConfig(config, "/nonexistent/quillmere.conf", nullptr), ConfigError);
  std::string bad = "QUILLMERE_THREADS=lots";
  char* environment[] = {bad.data(), nullptr};
  EXPECT_THROW(loadConfig(config, {}, environment), ConfigError);
}

}  // namespace
}  // namespace quillmere::platform
