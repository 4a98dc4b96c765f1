// The `users` profile written at an account's first sign-in: e-mail sign-up,
// Google or guest, each with its own starting fields.
//
// Thread-safety: may be called from any thread (the store serializes).
#pragma once

#include <string>
#include <string_view>

#include "platform/auth/new_account.h"
#include "platform/store/store.h"
#include "profile_settings.h"

namespace quillmere::core {

// "Guest-" and the first five characters of the account id.
std::string guestDisplayName(std::string_view uid);
// The guest name lower-cased, its first hyphen removed, at `domain`.
std::string guestEmail(std::string_view display_name, std::string_view domain);

// The starting fields of a new account's profile, with `now` as its times.
store::Value::Map newProfileFields(const auth::NewAccount& account, const ProfileSettings& settings,
                                   store::Timestamp now);

// Writes users/{uid} in a transaction when it does not exist yet; an existing
// profile is left as it is. Throws store::StoreError.
void createProfile(store::Store& store, const auth::NewAccount& account,
                   const ProfileSettings& settings);

// createProfile bound to the settings, for the account service.
auth::ProfileCreator profileCreator(ProfileSettings settings);

}  // namespace quillmere::core
