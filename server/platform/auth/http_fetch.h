// Outgoing HTTP(S) requests through libcurl, for the OpenID Connect provider:
// bounded time and size, http and https only, no redirects followed.
//
// Thread-safety: every call uses its own handle; calls may run concurrently.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quillmere::auth {

struct FetchResponse {
  long status = 0;
  std::string body;
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Throws std::runtime_error when the request cannot be made (the message
// holds libcurl's reason, never a request body).
FetchResponse httpGet(const std::string& url);
// POSTs `fields` as application/x-www-form-urlencoded; with `basic_user` set,
// authenticates with HTTP Basic (user and password form-encoded first).
FetchResponse httpPostForm(const std::string& url, const FormFields& fields,
                           const std::string& basic_user = {},
                           const std::string& basic_password = {});

// application/x-www-form-urlencoded / RFC 3986 percent-encoding.
std::string urlEncode(const std::string& text);
std::string formEncode(const FormFields& fields);

}  // namespace quillmere::auth
