// Captures what the server logs (spdlog's default logger) while alive.
#pragma once

#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>

namespace quillmere::testing {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::string text() const { return out_->str(); }

 private:
  std::shared_ptr<std::ostringstream> out_ = std::make_shared<std::ostringstream>();
  std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace quillmere::testing
