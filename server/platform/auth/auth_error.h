// AuthError: a refusal of the account service, carrying the wire code
// ("auth/invalid-credential", ...) and the HTTP status it is answered with.
// Store failures pass through as store::StoreError.
#pragma once

#include <boost/beast/http/status.hpp>
#include <stdexcept>
#include <string>

namespace quillmere::auth {

class AuthError : public std::runtime_error {
 public:
  AuthError(std::string code, const std::string& message,
            boost::beast::http::status status = boost::beast::http::status::bad_request)
      : std::runtime_error(message), code_(std::move(code)), status_(status) {}

  const std::string& code() const { return code_; }
  boost::beast::http::status status() const { return status_; }

 private:
  std::string code_;
  boost::beast::http::status status_;
};

}  // namespace quillmere::auth
