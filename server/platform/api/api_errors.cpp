/*
 * Maps store error codes to HTTP statuses for API replies; both kInvalidArgument and
 * kFailedPrecondition become 400.
 */
#include "api_errors.h"

namespace quillmere::api {

namespace http = boost::beast::http;
using store::ErrorCode;

http::status httpStatusFor(ErrorCode code) {
  switch (code) {
    case ErrorCode::kInvalidArgument:
      return http::status::bad_request;
    case ErrorCode::kNotFound:
      return http::status::not_found;
    case ErrorCode::kPermissionDenied:
      return http::status::forbidden;
    case ErrorCode::kFailedPrecondition:
      return http::status::bad_request;
    case ErrorCode::kAborted:
      return http::status::conflict;
    case ErrorCode::kResourceExhausted:
      return http::status::too_many_requests;
    case ErrorCode::kUnavailable:
      return http::status::service_unavailable;
    case ErrorCode::kInternal:
      return http::status::internal_server_error;
  }
  // Reached only for a value matching no case, such as an out-of-range cast, which falls back to
  // 500.
  return http::status::internal_server_error;
}

}  // namespace quillmere::api
