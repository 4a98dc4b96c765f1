// Process-wide log set-up: one line per event on standard error, as text or
// as JSON lines for log collectors. Lines written while a request is answered
// carry its request id (see request_id.h).
#pragma once

#include <string>

namespace quillmere::platform {

// `format` is "text" or "json".
void setupLogging(const std::string& level, const std::string& format = "text");

}  // namespace quillmere::platform
