/*
 * Registers three operations that each change only the caller's own profile document inside one
 * store transaction. Each resolves the path from the signed-in caller first. It then rereads the
 * profile inside the transaction, where ownProfile refuses a missing or banned one before anything
 * is written. updateCurrentUser checks the editable fields, extends the name-change history only
 * on a real name change, rebuilds search keywords and stamps lastProfileUpdate. setRole also
 * regenerates the avatar, and updateLastActiveAt writes only the activity time.
 */
#include "profile_operations.h"

#include "core/ops_support/iso_time.h"
#include "core/search_keywords.h"
#include "core/vocabulary/vocabulary.h"
#include "editable_fields.h"
#include "generated_avatar.h"
#include "iso_time.h"

namespace quillmere::core {
namespace {

using ops::OperationError;
using store::ErrorCode;
using store::Value;

// A week in seconds: the sliding window for counting name changes.
constexpr std::int64_t kWeekSeconds = 7 * 24 * 60 * 60;

store::DocumentPath profilePath(const api::Caller& caller) {
  if (!caller.signedIn()) {
    throw OperationError(ErrorCode::kPermissionDenied, "Sign in to change your profile.");
  }
  return store::CollectionPath::parse("users").document(caller.uid);
}

// The caller's profile as the transaction sees it; refuses a missing profile
// and a banned account.
store::Document ownProfile(store::Transaction& transaction, const store::DocumentPath& path) {
  auto profile = transaction.get(path);
  if (!profile) throw OperationError(ErrorCode::kNotFound, "Your profile does not exist yet.");
  const auto* banned = profile->data.find("isBanned");
  // Only a stored boolean true bans; a missing field or a non-boolean value lets the caller
  // through.
  if (banned && banned->type() == Value::Type::kBool && banned->boolean()) {
    throw OperationError(ErrorCode::kPermissionDenied, "This account is banned.");
  }
  return *profile;
}

bool changes(const store::Document& profile, const Value::Map& fields, std::string_view name) {
  auto given = fields.find(name);
  if (given == fields.end()) return false;
  const auto* current = profile.data.find(name);
  // A field counts as changed when it is sent and is either absent from the profile or different,
  // so resending the current name does not use up the weekly limit.
  return !current || *current != given->second;
}

// The stored name-change history with `now` appended, or the weekly-limit
// refusal when five changes already fall within the last seven days.
Value::List nameChangeHistory(const store::Document& profile, store::Timestamp now) {
  Value::List history;
  if (const auto* stored = profile.data.find("profileUpdateTimestamps");
      stored && stored->isList()) {
    history = stored->list();
  }
  const store::Timestamp week_ago{now.seconds - kWeekSeconds, now.nanoseconds};
  int recent = 0;
  for (const auto& entry : history) {
    auto time = entry.isString() ? parseIsoText(entry.string()) : std::nullopt;
    // Strictly later than a week ago: an entry exactly seven days old no longer counts.
    if (time && *time > week_ago) ++recent;
  }
  // With five recent entries the sixth change is refused before anything is written; old entries
  // are kept, so the history grows by one per change.
  if (recent >= kNameChangesPerWeek) {
    throw OperationError(ErrorCode::kResourceExhausted, std::string(kNameChangeLimitMessage));
  }
  history.emplace_back(ops_support::isoText(now));
  return history;
}

// The profile's search keywords come from these fields.
constexpr std::string_view kKeywordSources[] = {"displayName", "username", "domains"};

std::vector<store::FieldUpdate> fieldUpdates(const Value::Map& fields) {
  std::vector<store::FieldUpdate> updates;
  for (const auto& [name, value] : fields) {
    updates.emplace_back(store::FieldPath(std::vector<std::string>{name}), value);
  }
  return updates;
}

Value updateCurrentUser(const ops::CallContext& context, const Value& data) {
  auto path = profilePath(context.caller);
  if (!data.isMap()) {
    throw OperationError(ErrorCode::kInvalidArgument, "Send the profile fields as a record.");
  }
  for (const auto& [name, value] : data.map()) checkEditableField(name, value);
  // All fields are checked before this early return, so an invalid field still fails; an empty
  // record writes nothing, not even the update time.
  if (data.map().empty()) return Value::Map{};

  Value::Map written;
  context.store.runTransaction([&](store::Transaction& transaction) {
    auto profile = ownProfile(transaction, path);
    // Assigned inside the callback, so each time the callback runs it starts again from the sent
    // fields.
    written = data.map();
    auto now = store::Timestamp::now();
    if (changes(profile, written, "displayName") || changes(profile, written, "username")) {
      written["profileUpdateTimestamps"] = nameChangeHistory(profile, now);
    }
    // Keywords are rebuilt from the written values over the stored ones; nullopt, when no source
    // field was sent, leaves the stored keywords as they are.
    if (auto keywords = keywordsAfterWrite(profile.data, written, kKeywordSources)) {
      written["keywords"] = std::move(*keywords);
    }
    written["lastProfileUpdate"] = ops_support::isoText(now);
    transaction.update(path, fieldUpdates(written));
  });
  // The reply carries the derived fields as well: history, keywords and update time.
  return written;
}

Value setRole(const ops::CallContext& context, const Value& data, const ProfileSettings& settings) {
  auto path = profilePath(context.caller);
  const auto* role = data.isMap() ? data.find("role") : nullptr;
  if (!role || !role->isString() ||
      (role->string() != vocab::UserRole::IC && role->string() != vocab::UserRole::Executor)) {
    throw OperationError(ErrorCode::kInvalidArgument, "\"role\" must be \"ic\" or \"executor\".");
  }
  Value::Map written;
  context.store.runTransaction([&](store::Transaction& transaction) {
    auto profile = ownProfile(transaction, path);
    const auto* email = profile.data.find("email");
    // Without a text e-mail the seed is empty, so all such profiles get the same badge.
    auto seed = email && email->isString() ? email->string() : std::string();
    written = {{"role", role->string()},
               {"avatarUrl", generatedAvatarUrl(seed, settings.initials_base)}};
    auto updates = fieldUpdates(written);
    // lastProfileUpdate is written but left out of the reply, which holds only role and avatarUrl.
    updates.emplace_back("lastProfileUpdate", ops_support::isoText(store::Timestamp::now()));
    transaction.update(path, std::move(updates));
  });
  return written;
}

Value updateLastActiveAt(const ops::CallContext& context, const Value&) {
  auto path = profilePath(context.caller);
  context.store.runTransaction([&](store::Transaction& transaction) {
    // Called only for its refusals; the profile it returns is discarded.
    ownProfile(transaction, path);
    transaction.update(path, {{"lastActiveAt", store::Timestamp::now()}});
  });
  return Value::Map{};
}

}  // namespace

void addProfileOperations(ops::Operations& operations, ProfileSettings settings) {
  operations.add("updateCurrentUser", updateCurrentUser);
  // The settings are moved into the closure, so setRole reads the values given at registration.
  operations.add("setRole", [settings = std::move(settings)](const ops::CallContext& context,
                                                             const Value& data) {
    return setRole(context, data, settings);
  });
  operations.add("updateLastActiveAt", updateLastActiveAt);
}

}  // namespace quillmere::core
