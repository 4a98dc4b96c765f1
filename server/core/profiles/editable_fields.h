// The profile fields a person may change on their own profile, each with its
// type and size rule. Everything else (experience, badges, role, e-mail,
// administrator and moderation fields, unknown names) is refused, so a
// profile update can never grant rights or points.
//
// Thread-safety: pure functions over constant tables.
#pragma once

#include <span>
#include <string_view>

#include "platform/store/value.h"

namespace quillmere::core {

inline constexpr std::size_t kMaxNameCharacters = 100;
inline constexpr std::size_t kMaxBioCharacters = 2000;
inline constexpr std::size_t kMaxLinkCharacters = 2048;
inline constexpr std::size_t kMaxListItems = 50;

// Names of the editable fields: the profile page's (displayName, username,
// portfolioUrl, avatarUrl, bio) and the executor profile's. The search
// keywords are not among them: the server builds them from the names and
// domains.
std::span<const std::string_view> editableProfileFields();

// Throws ops::OperationError(invalid-argument) naming the field when it is
// not editable or its value breaks the field's rule.
void checkEditableField(std::string_view name, const store::Value& value);

// A link is empty, a plain path or an http(s) address; other schemes
// (javascript:, data:, ...) and control characters are refused.
bool isSafeLink(std::string_view link);

}  // namespace quillmere::core
