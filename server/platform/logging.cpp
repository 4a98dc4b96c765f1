/*
 * Installs a standard-error logger as spdlog's default and formats its lines either as text
 * through a pattern with a custom %Q flag or as one JSON object per line. Both formatters read the
 * current request id while formatting, so a line carries the id of the request current where it is
 * formatted. The level name is parsed by spdlog's from_str.
 */
#include "logging.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <memory>

#include "json_error.h"
#include "request_id.h"

namespace quillmere::platform {
namespace {

// %Q: " [request <id>]" inside a request, nothing outside one.
class RequestFlag : public spdlog::custom_flag_formatter {
 public:
  void format(const spdlog::details::log_msg&, const std::tm&, spdlog::memory_buf_t& out) override {
    auto id = currentRequestId();
    if (id.empty()) return;
    constexpr std::string_view kLead = " [request ";
    out.append(kLead.data(), kLead.data() + kLead.size());
    out.append(id.data(), id.data() + id.size());
    out.push_back(']');
  }
  // spdlog clones formatters and flags per sink, so clone must return a fresh instance; this flag
  // has no state to copy.
  std::unique_ptr<custom_flag_formatter> clone() const override {
    return std::make_unique<RequestFlag>();
  }
};

// One JSON object per line: time (UTC, ISO 8601), level, message and, inside
// a request, requestId.
class JsonFormatter : public spdlog::formatter {
 public:
  void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& out) override {
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(msg.time.time_since_epoch()).count();
    // Whole seconds go through gmtime_r and strftime; milliseconds are appended by hand, e.g. 5123
    // ms gives seconds 5 and the suffix ".123Z".
    std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char time[40];
    auto length = std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%S", &utc);
    // The 40-byte buffer holds the 19-character date-time plus the 5-character fraction and
    // terminator.
    std::snprintf(time + length, sizeof time - length, ".%03dZ", static_cast<int>(millis % 1000));
    auto level = spdlog::level::to_string_view(msg.level);
    // Level and message go through jsonQuote, so quotes or newlines in a message cannot split the
    // one-line JSON.
    std::string line = R"({"time":")" + std::string(time) + R"(","level":)" +
                       jsonQuote(std::string_view(level.data(), level.size())) + R"(,"message":)" +
                       jsonQuote(std::string_view(msg.payload.data(), msg.payload.size()));
    if (auto id = currentRequestId(); !id.empty()) line += R"(,"requestId":)" + jsonQuote(id);
    line += "}\n";
    out.append(line.data(), line.data() + line.size());
  }
  std::unique_ptr<spdlog::formatter> clone() const override {
    return std::make_unique<JsonFormatter>();
  }
};

}  // namespace

void setupLogging(const std::string& level, const std::string& format) {
  auto logger = spdlog::stderr_color_mt("quillmere");
  spdlog::set_default_logger(logger);
  if (format == "json") {
    spdlog::set_formatter(std::make_unique<JsonFormatter>());
  } else {
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    // %^ and %$ bound the colored level; %Q inserts the request id, if any, just before the
    // message.
    formatter->add_flag<RequestFlag>('Q').set_pattern("%Y-%m-%d %H:%M:%S.%e %^%l%$%Q %v");
    spdlog::set_formatter(std::move(formatter));
  }
  spdlog::set_level(spdlog::level::from_str(level));
}

}  // namespace quillmere::platform
