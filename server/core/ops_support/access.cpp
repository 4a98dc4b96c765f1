/*
 * Shared refusals for operations. The throw helpers map to permission-denied and not-found. The
 * caller checks build on one another: requireAccount runs requireSignedIn, and
 * requireActiveAccount runs requireAccount and then loadCallerProfile. The record helpers read
 * optional fields of a store Value leniently, so a missing or mistyped field counts as absent.
 * loadCallerProfile reads the caller's users document and enforces a ban.
 */
#include "core/ops_support/access.h"

#include "core/vocabulary/vocabulary.h"

namespace quillmere::core::ops_support {

using store::ErrorCode;

void throwDenied(const std::string& message) {
  throw ops::OperationError(ErrorCode::kPermissionDenied, message);
}

void throwNotFound(const std::string& message) {
  throw ops::OperationError(ErrorCode::kNotFound, message);
}

bool listContains(const store::Value& record, std::string_view field, std::string_view entry) {
  const auto* list = record.find(field);
  // A missing field, or one that is not a list, never holds the entry. Non-text items in the list
  // are skipped.
  if (!list || !list->isList()) return false;
  for (const auto& item : list->list()) {
    if (item.isString() && item.string() == entry) return true;
  }
  return false;
}

std::string textField(const store::Value& record, std::string_view field) {
  const auto* value = record.find(field);
  return value && value->isString() ? value->string() : std::string{};
}

std::string CallerProfile::displayName() const { return textField(data, "displayName"); }

bool CallerProfile::restricted(std::string_view action) const {
  const auto* flag = data.find("isRestricted");
  // Restrictions apply only when isRestricted is a boolean true. A missing flag, false or a
  // non-boolean leaves every action allowed, whatever the restrictions list holds.
  if (!flag || flag->type() != store::Value::Type::kBool || !flag->boolean()) return false;
  return listContains(data, "restrictions", action);
}

void requireSignedIn(const api::Caller& caller) {
  if (!caller.signedIn()) throwDenied("Please sign in first.");
}

void requireAccount(const api::Caller& caller) {
  requireSignedIn(caller);
  if (caller.guest) throwDenied("Please sign up or log in to do this.");
}

void requireSelf(const api::Caller& caller, std::string_view uid) {
  if (uid != caller.uid) throwDenied("You can only act for your own account.");
}

void requireSelfOrAdmin(const api::Caller& caller, std::string_view uid) {
  if (!caller.admin) requireSelf(caller, uid);
}

std::optional<store::Document> findById(store::Store& store, std::string_view collection,
                                        std::string_view id) {
  // An empty id is answered without touching the store.
  if (id.empty()) return std::nullopt;
  try {
    return store.get(store::CollectionPath::parse(collection).document(id));
  } catch (const store::StoreError& error) {
    // A malformed collection or id surfaces as invalid-argument and reads as "no such document".
    // Any other store error propagates.
    if (error.code() == ErrorCode::kInvalidArgument) return std::nullopt;
    throw;
  }
}

std::optional<store::Document> findUser(store::Store& store, std::string_view uid) {
  return findById(store, "users", uid);
}

CallerProfile loadCallerProfile(const ops::CallContext& ctx) {
  requireSignedIn(ctx.caller);
  CallerProfile profile{ctx.caller.uid};
  // A caller without a profile keeps an empty map and exists false, so they pass the ban check
  // below.
  if (auto found = findUser(ctx.store, ctx.caller.uid)) {
    profile.data = std::move(found->data);
    profile.exists = true;
  }
  if (const auto* banned = profile.data.find("isBanned");
      banned && banned->type() == store::Value::Type::kBool && banned->boolean()) {
    throwDenied("Your account has been banned.");
  }
  return profile;
}

CallerProfile requireActiveAccount(const ops::CallContext& ctx) {
  // The account check runs first, so a guest is refused before the store is read.
  requireAccount(ctx.caller);
  return loadCallerProfile(ctx);
}

void requireNotRestricted(const CallerProfile& profile, std::string_view action) {
  if (!profile.restricted(action)) return;
  if (action == vocab::UserRestriction::CreateIdeas) {
    throwDenied("Your account is restricted from creating ideas.");
  }
  if (action == vocab::UserRestriction::Comment) {
    throwDenied("Your account is restricted from commenting.");
  }
  throwDenied("Your account is restricted from this action.");
}

}  // namespace quillmere::core::ops_support
