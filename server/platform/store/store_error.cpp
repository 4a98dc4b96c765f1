/*
 * Maps each ErrorCode to the wire name that StoreError::codeName reports. Each enumerator has its
 * own case; any other value cast into the enum falls through to "internal".
 */
#include "store_error.h"

namespace quillmere::store {

std::string_view errorCodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::kInvalidArgument:
      return "invalid-argument";
    case ErrorCode::kNotFound:
      return "not-found";
    case ErrorCode::kPermissionDenied:
      return "permission-denied";
    case ErrorCode::kFailedPrecondition:
      return "failed-precondition";
    case ErrorCode::kAborted:
      return "aborted";
    case ErrorCode::kResourceExhausted:
      return "resource-exhausted";
    case ErrorCode::kUnavailable:
      return "unavailable";
    case ErrorCode::kInternal:
      return "internal";
  }
  return "internal";
}

}  // namespace quillmere::store
