// Where a signed-in caller's standing is kept: the profile users/{uid}, whose
// isAdmin flag makes the caller an administrator. The session layer reads it
// when it resolves a caller; the live hub watches changes to it, so that a
// listener allowed only to an administrator ends when the account stops
// being one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/document.h"

namespace quillmere::api {

store::DocumentPath profilePath(std::string_view uid);
// The account whose profile `path` is, if it names one.
std::optional<std::string> profileOwner(const store::DocumentPath& path);
// Whether the profile (null: none) makes its account an administrator.
bool adminByProfile(const store::Document* profile);

}  // namespace quillmere::api
