/*
 * Builds and writes a new account's profile document. newProfileFields starts from shared counters
 * and times, then adds name, e-mail and avatar according to the sign-in kind. createProfile writes
 * the result to users/{uid} inside a transaction, and only when no profile exists there.
 * profileCreator captures the settings so the account service can call it with just the store and
 * the account.
 */
#include "create_profile.h"

#include <cctype>

#include "core/utf8_text.h"
#include "core/vocabulary/vocabulary.h"
#include "generated_avatar.h"

namespace quillmere::core {

using store::Value;

std::string guestDisplayName(std::string_view uid) { return "Guest-" + firstCharacters(uid, 5); }

// Example: "Guest-Ab3dE" becomes "guestab3de@" plus the domain. Only the first hyphen is removed.
std::string guestEmail(std::string_view display_name, std::string_view domain) {
  std::string local(display_name);
  for (char& c : local) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (auto hyphen = local.find('-'); hyphen != std::string::npos) local.erase(hyphen, 1);
  return local + "@" + std::string(domain);
}

Value::Map newProfileFields(const auth::NewAccount& account, const ProfileSettings& settings,
                            store::Timestamp now) {
  Value::Map fields{{"xp", 0},
                    {"level", 1},
                    {"badges", Value::List{}},
                    {"lastActiveAt", now},
                    {"createdAt", now}};
  switch (account.kind) {
    case auth::SignInKind::kPassword:
      fields["displayName"] = account.displayName;
      fields["email"] = account.email;
      // Only the two roles a person may pick; anything else (an attempt at
      // "admin") leaves the profile without a role.
      if (account.role == vocab::UserRole::IC || account.role == vocab::UserRole::Executor)
        fields["role"] = account.role;
      // Password accounts always get a generated avatar keyed on their e-mail.
      fields["avatarUrl"] = generatedAvatarUrl(account.email, settings.initials_base);
      break;
    case auth::SignInKind::kGoogle:
      fields["displayName"] = account.displayName.empty() ? "Google User" : account.displayName;
      fields["email"] = account.email;
      fields["avatarUrl"] = account.photoUrl.empty()
                                ? generatedAvatarUrl(account.email, settings.initials_base)
                                : account.photoUrl;
      break;
    // Guests have no e-mail of their own, so one is derived from the guest name, and the avatar is
    // keyed on the uid.
    case auth::SignInKind::kAnonymous: {
      auto name = guestDisplayName(account.uid);
      // The e-mail is built before name is moved into the map, since the move leaves name
      // unusable.
      fields["email"] = guestEmail(name, settings.guest_email_domain);
      fields["displayName"] = std::move(name);
      fields["isAnonymous"] = true;
      fields["avatarUrl"] = generatedAvatarUrl(account.uid, settings.initials_base);
      break;
    }
  }
  return fields;
}

void createProfile(store::Store& store, const auth::NewAccount& account,
                   const ProfileSettings& settings) {
  auto path = store::CollectionPath::parse("users").document(account.uid);
  store.runTransaction([&](store::Transaction& transaction) {
    // The read comes before the write inside the transaction, so a repeated first sign-in leaves
    // the existing profile, with its experience and badges, untouched.
    if (transaction.get(path)) return;
    transaction.create(path, newProfileFields(account, settings, store::Timestamp::now()));
  });
}

auth::ProfileCreator profileCreator(ProfileSettings settings) {
  return [settings = std::move(settings)](store::Store& store, const auth::NewAccount& account) {
    createProfile(store, account, settings);
  };
}

}  // namespace quillmere::core
