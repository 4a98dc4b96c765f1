// The administrator flag of an account's profile, set from the command line
// (`quillmere-server admin grant|revoke <email or account id>`).
#pragma once

#include <stdexcept>
#include <string>

#include "platform/store/store.h"
#include "platform/store/store_error.h"

namespace quillmere::auth {

struct AdminGrantError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Finds the account by e-mail address (normalised) or, without an "@", by
// account id, and sets `users/{uid}.isAdmin`. Returns the uid. Throws
// AdminGrantError for an unknown address, an address several accounts share,
// or an account without a profile; store::StoreError for store failures.
std::string setAdmin(store::Store& store, const std::string& who, bool admin);

}  // namespace quillmere::auth
