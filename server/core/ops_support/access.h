// Access checks shared by the operations: who the caller is and what their
// account may do (the rights over one idea are in core/ideas/idea_access.h).
// Every refusal is OperationError("permission-denied") with a plain message;
// a missing record the caller named is OperationError("not-found").
//
// Typical operation:
//   auto me = requireActiveAccount(ctx);              // signed in, no guest, not banned
//   requireSelf(ctx.caller, args.id("userId"));       // a named acting user must be the caller
//   auto idea = loadIdea(ctx.store, ideaId, "Idea not found.");  // idea_access.h
//   requireOwnerOrEditor(ctx.caller, idea);
//
// Thread-safety: pure functions over the call context.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/api/caller.h"
#include "platform/ops/operations.h"
#include "platform/store/document.h"

namespace quillmere::core::ops_support {

[[noreturn]] void throwDenied(const std::string& message);
[[noreturn]] void throwNotFound(const std::string& message);

// The caller's `users` profile (empty data when the profile does not exist).
struct CallerProfile {
  std::string uid;
  store::Value data = store::Value::Map{};
  bool exists = false;

  // `displayName`, or "" when missing.
  std::string displayName() const;
  // Whether the administrator restricted `action` ("create_ideas", "comment").
  bool restricted(std::string_view action) const;
};

// Refuses a signed-out visitor.
void requireSignedIn(const api::Caller& caller);
// Refuses a signed-out visitor and a guest account.
void requireAccount(const api::Caller& caller);
// A named acting user must be the caller.
void requireSelf(const api::Caller& caller, std::string_view uid);
// As requireSelf, administrators excepted.
void requireSelfOrAdmin(const api::Caller& caller, std::string_view uid);

// Reads the caller's profile and refuses a banned account. Requires a signed-in caller.
CallerProfile loadCallerProfile(const ops::CallContext& ctx);
// requireAccount + loadCallerProfile: the usual gate of a write.
CallerProfile requireActiveAccount(const ops::CallContext& ctx);
// Refuses when the profile carries the restriction `action`.
void requireNotRestricted(const CallerProfile& profile, std::string_view action);

// The document `id` of the top-level `collection`; nullopt when it does not
// exist or `id` is not a valid document id.
std::optional<store::Document> findById(store::Store& store, std::string_view collection,
                                        std::string_view id);
// A user's profile, or nullopt.
std::optional<store::Document> findUser(store::Store& store, std::string_view uid);

// Whether list field `field` of `record` holds `entry` (false when missing or not a list).
bool listContains(const store::Value& record, std::string_view field, std::string_view entry);
// The text field, or "" when missing or not text.
std::string textField(const store::Value& record, std::string_view field);

}  // namespace quillmere::core::ops_support
