// A blocking HTTPS (or HTTP) POST of a JSON body through libcurl, for the
// remote AI providers. Transport failures become AiError: a passed deadline
// says "deadline-exceeded". Never logs the headers (they carry the key).
//
// Thread-safety: may be called concurrently (one curl handle per call).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillmere::ai {

struct HttpReply {
  long status = 0;
  std::string body;
};

HttpReply httpPostJson(const std::string& url, const std::vector<std::string>& headers,
                       const std::string& body, std::int64_t timeout_ms);

}  // namespace quillmere::ai
