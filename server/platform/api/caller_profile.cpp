/*
 * Maps account ids to their profile documents in the users collection and back, and reads the
 * isAdmin flag that marks an administrator.
 */
#include "caller_profile.h"

namespace quillmere::api {
namespace {

constexpr std::string_view kProfiles = "users";

}  // namespace

store::DocumentPath profilePath(std::string_view uid) {
  return store::CollectionPath::parse(kProfiles).document(uid);
}

std::optional<std::string> profileOwner(const store::DocumentPath& path) {
  // Only a document whose parent path is exactly "users" names an owner; any other parent gives
  // none.
  if (path.parent().str() != kProfiles) return std::nullopt;
  return std::string(path.id());
}

bool adminByProfile(const store::Document* profile) {
  if (!profile) return false;
  const auto* flag = profile->data.find("isAdmin");
  // Only a stored boolean true grants admin; a missing flag, or one of another type such as the
  // string "true", counts as not.
  return flag && flag->type() == store::Value::Type::kBool && flag->boolean();
}

}  // namespace quillmere::api
