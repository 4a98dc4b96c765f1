// The two small HTML pages the account service serves itself: the password
// reset form (opened from the e-mailed link) and the end of the Google
// pop-up. Each is self-contained (inline style and script under a per-answer
// nonce in its own Content-Security-Policy) and sends no referrer, so the
// token in the reset address goes nowhere.
#pragma once

#include <string>
#include <vector>

#include "platform/http_types.h"

namespace quillmere::auth {

platform::HttpResponse resetPasswordPage();

// Posts {type: "quillmere-google-sign-in", state, error?} to the window that
// opened the pop-up, if its origin is one of `opener_origins`, then closes.
platform::HttpResponse googleCallbackPage(const std::string& state, const std::string& error,
                                          const std::vector<std::string>& opener_origins);

// `text` as a JSON string literal safe inside an HTML <script> element.
std::string scriptString(const std::string& text);

}  // namespace quillmere::auth
