// Process-wide log set-up: one line per event on standard error.
#pragma once

#include <string>

namespace quillmere::platform {

void setupLogging(const std::string& level);

}  // namespace quillmere::platform
