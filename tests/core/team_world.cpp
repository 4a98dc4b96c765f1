/*
 * Sets up the shared team world for each test and offers small helpers that read the backend's
 * store. SetUp runs the base fixture and then seedWorld, and tests may call seedWorld again to put
 * back the profiles and ideas. doc, where, notificationsOf and pushesOf read documents back, while
 * seedTask writes a task directly under an id the store picks. contains and number read list and
 * numeric fields and treat a missing or wrongly typed field as absent.
 */
#include "team_world.h"

namespace quillmere::testing {

using store::Value;

void TeamWorld::SetUp() {
  // The base setup comes first so the backend is running before seedWorld writes into it.
  OpsFixture::SetUp();
  seedWorld();
}

void TeamWorld::seedWorld() {
  // Six profiles share one shape; the guest is seeded separately as anonymous, without avatar or
  // push token.
  for (const char* uid : {"owner", "member", "editor", "stranger", "admin", "other"}) {
    std::string name = uid;
    // Capitalizes by ASCII shift, e.g. "owner" becomes "Owner"; this needs each id in the list to
    // start with a lowercase letter, which every one does.
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    seed(std::string("users/") + uid,
         Value::Map{{"displayName", name},
                    {"avatarUrl", "/avatars/" + std::string(uid) + ".svg"},
                    {"fcmToken", "device-" + std::string(uid)}});
  }
  seed("users/guest", Value::Map{{"displayName", "Guest"}, {"isAnonymous", true}});
  seed("ideas/idea1", Value::Map{{"title", "Moonshot"},
                                 {"icUserId", "owner"},
                                 {"executorIds", Value::List{"member", "editor"}},
                                 {"editorIds", Value::List{"editor"}},
                                 {"status", "active"},
                                 {"visibility", "public"},
                                 {"joinability", "knock"}});
  seed("ideas/idea2", Value::Map{{"title", "Sunrise"},
                                 {"icUserId", "other"},
                                 {"status", "active"},
                                 {"visibility", "public"}});
}

Value TeamWorld::doc(std::string_view path) {
  auto found = read(path);
  // A missing document reads as an empty Value instead of an error.
  return found ? *found : Value();
}

std::vector<Value> TeamWorld::where(std::string_view collection, std::string_view field,
                                    const Value& value) {
  store::Query query{store::CollectionPath::parse(collection)};
  query.where(field, store::FilterOp::kEqual, value);
  std::vector<Value> out;
  for (auto& document : backend_->store().query(query)) out.push_back(document.data);
  return out;
}

std::vector<Value> TeamWorld::notificationsOf(std::string_view uid, std::string_view type) {
  std::vector<Value> out;
  for (auto& notification : where("notifications", "userId", uid)) {
    // Keeps only the user's notifications whose type field equals type.
    if (notification.find("type")->string() == type) out.push_back(notification);
  }
  return out;
}

std::vector<Value> TeamWorld::pushesOf(std::string_view uid) {
  return where("push-notifications", "userId", uid);
}

std::string TeamWorld::seedTask(Value::Map fields) {
  store::WriteBatch batch;
  auto path = batch.add(store::CollectionPath::parse("tasks"), std::move(fields));
  backend_->store().commit(batch);
  // The store chooses the id when the task is added, so the returned id is the caller's only
  // handle to the task.
  return std::string(path.id());
}

bool TeamWorld::contains(const Value& record, std::string_view field, std::string_view entry) {
  const auto* list = record.find(field);
  // A missing or non-list field counts as not containing the entry; items that are not strings are
  // skipped.
  if (!list || !list->isList()) return false;
  for (const auto& item : list->list()) {
    if (item.isString() && item.string() == entry) return true;
  }
  return false;
}

std::int64_t TeamWorld::number(const Value& record, std::string_view field) {
  const auto* value = record.find(field);
  // A missing or non-number field reads as 0.
  return value && value->isNumber() ? static_cast<std::int64_t>(value->number()) : 0;
}

}  // namespace quillmere::testing
