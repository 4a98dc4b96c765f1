// The operations on one's own profile:
//  - `updateCurrentUser` {editable fields} -> the fields written: any subset
//    of the editable fields (editable_fields.h), with the weekly limit of
//    five display name/username changes and the update history;
//  - `setRole` {role} -> {role, avatarUrl}: "ic" or "executor", with the
//    avatar regenerated from the profile's e-mail;
//  - `updateLastActiveAt` {} -> {}.
// Each runs as one transaction on the caller's own profile; signed-out
// callers and banned accounts are refused ("permission-denied").
#pragma once

#include "platform/ops/operations.h"
#include "profile_settings.h"

namespace quillmere::core {

inline constexpr int kNameChangesPerWeek = 5;
inline constexpr std::string_view kNameChangeLimitMessage =
    "You have reached the limit of 5 display name/username updates per week.";

void addProfileOperations(ops::Operations& operations, ProfileSettings settings);

}  // namespace quillmere::core
