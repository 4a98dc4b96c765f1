// StoreError: the one exception type of the document store. It carries a code
// from a fixed set (the same names the server sends on the wire) and a
// message for people. Every function of the store layer reports failure by
// throwing StoreError; the headers say which codes a function can throw.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quillmere::store {

enum class ErrorCode {
  kInvalidArgument,     // the request is malformed: bad path, value, query or write
  kNotFound,            // an update names a document that does not exist
  kPermissionDenied,    // refused by a rule (raised by layers above the store)
  kFailedPrecondition,  // the state forbids it: the document exists, nested write...
  kAborted,             // a transaction kept conflicting and gave up
  kResourceExhausted,   // disk full, out of memory
  kUnavailable,         // the database is busy or cannot be reached; retry later
  kInternal,            // a bug or a damaged database
};

// The wire name of a code: "invalid-argument", "not-found", ...
std::string_view errorCodeName(ErrorCode code);

class StoreError : public std::runtime_error {
 public:
  StoreError(ErrorCode code, const std::string& message)
      : std::runtime_error(message), code_(code) {}

  ErrorCode code() const { return code_; }
  std::string_view codeName() const { return errorCodeName(code_); }

 private:
  ErrorCode code_;
};

}  // namespace quillmere::store
