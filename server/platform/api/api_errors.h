// The HTTP status the API answers with for each error code.
#pragma once

#include <boost/beast/http/status.hpp>

#include "platform/store/store_error.h"

namespace quillmere::api {

boost::beast::http::status httpStatusFor(store::ErrorCode code);

}  // namespace quillmere::api
