// The API's error answer: {"error":{"code":...,"message":...}} with a status.
#pragma once

#include <boost/beast/http/status.hpp>
#include <string_view>

#include "http_types.h"

namespace quillmere::platform {

HttpResponse jsonError(boost::beast::http::status status, std::string_view code,
                       std::string_view message);

// `text` as a JSON string literal, quotes included.
std::string jsonQuote(std::string_view text);

}  // namespace quillmere::platform
