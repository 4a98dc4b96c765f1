/*
 * Normalises and validates what a user types when creating or changing an account. Every check
 * throws AuthError with an auth/ code and a readable message instead of returning a result.
 * invalid-argument covers missing, oversized or malformed fields, while invalid-email and
 * weak-password cover the two specific cases. Password and display-name lengths are counted in
 * UTF-8 characters via characterCount.
 */
#include "account_input.h"

#include <algorithm>
#include <cctype>

#include "auth_error.h"

namespace quillmere::auth {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool localPartChar(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  return std::string_view("!#$%&'*+-/=?^_`{|}~.").find(c) != std::string_view::npos;
}

bool domainLabelValid(std::string_view label) {
  if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
    return false;
  }
  return std::all_of(label.begin(), label.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
  });
}

[[noreturn]] void invalidArgument(const std::string& message) {
  throw AuthError("auth/invalid-argument", message);
}

}  // namespace

std::string normaliseEmail(std::string_view email) {
  while (!email.empty() && isSpace(email.front())) email.remove_prefix(1);
  while (!email.empty() && isSpace(email.back())) email.remove_suffix(1);
  std::string out(email);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void checkEmail(std::string_view email) {
  // Validation runs on the normalised form, so surrounding spaces and capitals pass; the
  // normalised address is not returned.
  auto address = normaliseEmail(email);
  if (address.empty()) invalidArgument("An e-mail address is required.");
  if (address.size() > kMaxEmailLength) invalidArgument("The e-mail address is too long.");
  auto at = address.find('@');
  // Exactly one '@', with a local part of 1 to 64 bytes.
  bool ok = at != std::string::npos && at > 0 && at <= 64 &&
            address.find('@', at + 1) == std::string::npos;
  if (ok) {
    std::string_view local(address.data(), at);
    ok = std::all_of(local.begin(), local.end(), localPartChar) && local.front() != '.' &&
         local.back() != '.' && local.find("..") == std::string_view::npos;
  }
  if (ok) {
    std::string_view domain = std::string_view(address).substr(at + 1);
    // The domain needs at least one dot, so "ann@localhost" fails.
    ok = domain.find('.') != std::string_view::npos;
    while (ok && !domain.empty()) {
      auto dot = domain.find('.');
      ok = domainLabelValid(domain.substr(0, dot));
      domain = dot == std::string_view::npos ? std::string_view{} : domain.substr(dot + 1);
      // A trailing dot leaves an empty last label and is rejected here; an inner empty label, as
      // in "a..b", fails domainLabelValid.
      if (dot != std::string_view::npos && domain.empty()) ok = false;
    }
  }
  if (!ok) throw AuthError("auth/invalid-email", "The e-mail address is badly formatted.");
}

void checkPassword(std::string_view password) {
  // Empty is checked first, so it reports invalid-argument rather than weak-password. Both limits
  // count characters, so six accented letters pass the minimum.
  if (password.empty()) invalidArgument("A password is required.");
  if (characterCount(password) > kMaxPasswordLength) invalidArgument("The password is too long.");
  if (characterCount(password) < kMinPasswordLength) {
    throw AuthError("auth/weak-password", "Password should be at least 6 characters.");
  }
}

void checkDisplayName(std::string_view name) {
  if (characterCount(name) > kMaxDisplayNameLength)
    invalidArgument("The display name is too long.");
  // Bytes are compared unsigned, so UTF-8 letters pass and only ASCII controls and DEL are
  // refused; an empty name is allowed.
  if (std::any_of(name.begin(), name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
    invalidArgument("The display name holds control characters.");
  }
}

void checkSignUpRole(std::string_view role) {
  // An empty role means none was given and is accepted.
  if (!role.empty() && role != "ic" && role != "executor") {
    invalidArgument("The role must be \"ic\" or \"executor\".");
  }
}

std::size_t characterCount(std::string_view text) {
  // Counts every byte that is not a 10xxxxxx continuation byte, e.g. "né" is three bytes and two
  // characters; the text itself is not validated.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace quillmere::auth
