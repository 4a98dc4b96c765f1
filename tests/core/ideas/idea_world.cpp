/*
 * Before each test, seeds seven user profiles and the base idea under "ideas/idea1". Each profile
 * has the role "executor" and a display name that is its id with the first letter capitalized. The
 * helpers then read back through the backend store directly rather than through operations: an
 * idea by id, a user's notifications of one type, an idea's tasks, and whether a list field holds
 * a given string. Tests change copies of ideaRecord() and seed them under other ids.
 */
#include "idea_world.h"

namespace quillmere::testing {

using store::Value;

void IdeaWorld::SetUp() {
  OpsFixture::SetUp();
  for (const char* uid : {"owner", "member", "editor", "stranger", "admin", "guest", "other"}) {
    std::string name = uid;
    // Turns a lowercase first letter into uppercase: "owner" becomes "Owner".
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    seed(std::string("users/") + uid, Value::Map{{"displayName", name}, {"role", "executor"}});
  }
  seed("ideas/idea1", ideaRecord());
}

Value::Map IdeaWorld::ideaRecord() {
  return Value::Map{{"title", "Moonshot"},
                    {"icUserId", "owner"},
                    {"executorIds", Value::List{"member", "editor"}},
                    {"editorIds", Value::List{"editor"}},
                    {"status", "active"},
                    {"visibility", "public"},
                    {"joinability", "open"}};
}

// A missing idea yields a default-constructed Value instead of failing.
Value IdeaWorld::idea(std::string_view id) {
  auto found = read("ideas/" + std::string(id));
  return found ? *found : Value();
}

std::vector<Value> IdeaWorld::notificationsOf(std::string_view uid, std::string_view type) {
  store::Query query{store::CollectionPath::parse("notifications")};
  // Both filters are equalities, so only notifications matching recipient and type together are
  // returned.
  query.where("userId", store::FilterOp::kEqual, uid).where("type", store::FilterOp::kEqual, type);
  std::vector<Value> out;
  for (auto& document : backend_->store().query(query)) out.push_back(document.data);
  return out;
}

std::vector<Value> IdeaWorld::tasksOf(std::string_view idea_id) {
  store::Query query{store::CollectionPath::parse("tasks")};
  query.where("ideaId", store::FilterOp::kEqual, idea_id);
  std::vector<Value> out;
  for (auto& document : backend_->store().query(query)) out.push_back(document.data);
  return out;
}

// Returns false when the field is absent or is not a list; non-string items are skipped rather
// than compared.
bool IdeaWorld::contains(const Value& record, std::string_view field, std::string_view entry) {
  const auto* list = record.find(field);
  if (!list || !list->isList()) return false;
  for (const auto& item : list->list()) {
    if (item.isString() && item.string() == entry) return true;
  }
  return false;
}

}  // namespace quillmere::testing
