// Profiles, notifications and collaboration proposals.
//
// Profiles are readable by everyone (people search, teams, the city, and the
// profile reads that need no sign-in), but a push token is never shown, and
// the e-mail address and the moderation details only to the person and to
// administrators; queries by anyone else may not filter or order on those
// hidden fields, which would reveal them as surely as reading them.
// Signed-out visitors query only the way the interface's public profile
// reads do: by username, by document ids, or the people search by role.
#include <algorithm>
#include <array>

#include "core/ideas/idea_access.h"
#include "core/vocabulary/vocabulary.h"
#include "read_rules.h"

namespace quillmere::core {
namespace {

constexpr std::array kPrivateProfileFields{"email",        "isBanned",     "banReason",
                                           "bannedAt",     "warnings",     "isRestricted",
                                           "restrictions", "restrictedAt", "flags"};
constexpr std::string_view kPushToken = "fcmToken";

bool ownsProfile(const api::Caller& caller, const store::Document& profile) {
  return caller.signedIn() && profile.id() == caller.uid;
}

bool isOwnerOfIdea(const api::Caller& caller, std::string_view idea_id, store::Store& store) {
  if (!caller.signedIn()) return false;
  auto idea = findIdea(store, idea_id);
  return idea && isOwner(caller, idea->data);
}

bool isPeopleSearchRole(const store::Value& role) {
  return role.isString() &&
         (role.string() == vocab::UserRole::IC || role.string() == vocab::UserRole::Executor ||
          role.string() == vocab::UserRole::Admin);
}

bool isPublicProfileQuery(const store::Query& query) {
  if (live::equalityValue(query, "username")) return true;
  for (const auto& filter : query.filters) {
    bool in = filter.op == store::FilterOp::kIn;
    if (filter.field.isDocumentId() && (in || filter.op == store::FilterOp::kEqual)) return true;
    if (filter.field.str() != "role") continue;
    if (filter.op == store::FilterOp::kEqual && isPeopleSearchRole(filter.value)) return true;
    if (in && filter.value.isList() &&
        std::ranges::all_of(filter.value.list(), isPeopleSearchRole)) {
      return true;
    }
  }
  return false;
}

std::string_view textField(const store::Document& document, std::string_view field) {
  const auto* value = document.data.find(field);
  return value && value->isString() ? std::string_view(value->string()) : std::string_view{};
}

}  // namespace

live::CollectionReadRule usersReadRule() {
  return {
      .document = [](const api::Caller&, const store::Document&, store::Store&) { return true; },
      .query =
          [](const api::Caller& caller, const store::Query& query, store::Store&) {
            if (live::mentionsField(query, kPushToken)) return false;
            if (caller.admin) return true;
            for (std::string_view field : kPrivateProfileFields) {
              if (live::mentionsField(query, field)) return false;
            }
            return caller.signedIn() || isPublicProfileQuery(query);
          },
      .redact =
          [](const api::Caller& caller, store::Document& profile) {
            auto& fields = profile.data.map();
            fields.erase(std::string(kPushToken));
            if (caller.admin || ownsProfile(caller, profile)) return;
            for (std::string_view field : kPrivateProfileFields) fields.erase(std::string(field));
          },
  };
}

live::CollectionReadRule notificationsReadRule() {
  return {
      .document =
          [](const api::Caller& caller, const store::Document& notification, store::Store&) {
            return caller.signedIn() && textField(notification, "userId") == caller.uid;
          },
      .query =
          [](const api::Caller& caller, const store::Query& query, store::Store&) {
            return caller.signedIn() && live::hasEqualityFilter(query, "userId", caller.uid);
          },
  };
}

// A proposal between two ideas: the proposing Idea Contributor and the one
// proposed to (the owner of `toIdeaId`) may read it.
live::CollectionReadRule proposalsReadRule() {
  return {
      .document =
          [](const api::Caller& caller, const store::Document& proposal, store::Store& store) {
            if (caller.admin) return true;
            if (caller.signedIn() && textField(proposal, "proposingIcId") == caller.uid)
              return true;
            return isOwnerOfIdea(caller, textField(proposal, "toIdeaId"), store) ||
                   isOwnerOfIdea(caller, textField(proposal, "fromIdeaId"), store);
          },
      .query =
          [](const api::Caller& caller, const store::Query& query, store::Store& store) {
            if (caller.admin) return true;
            if (!caller.signedIn()) return false;
            if (live::hasEqualityFilter(query, "proposingIcId", caller.uid)) return true;
            for (std::string_view field : {"toIdeaId", "fromIdeaId"}) {
              const auto* idea = live::equalityValue(query, field);
              if (idea && idea->isString() && isOwnerOfIdea(caller, idea->string(), store)) {
                return true;
              }
            }
            return false;
          },
  };
}

}  // namespace quillmere::core
