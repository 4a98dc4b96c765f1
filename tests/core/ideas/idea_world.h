// A small seeded world for the idea operation tests: profiles for every role
// and one open, public idea "idea1" titled "Moonshot" whose owner is "owner",
// with "member" and "editor" as executors ("editor" in editorIds).
#pragma once

#include "ops_fixture.h"

namespace quillmere::testing {

class IdeaWorld : public OpsFixture {
 protected:
  void SetUp() override;

  // The base idea record; tests adjust it before seeding another idea.
  static store::Value::Map ideaRecord();
  store::Value idea(std::string_view id = "idea1");
  // Notifications of `uid` with `type`.
  std::vector<store::Value> notificationsOf(std::string_view uid, std::string_view type);
  std::vector<store::Value> tasksOf(std::string_view idea_id);
  static store::Value::Map ids(std::string_view idea_id, std::string_view uid) {
    return store::Value::Map{{"ideaId", idea_id}, {"userId", uid}};
  }
  static bool contains(const store::Value& record, std::string_view field, std::string_view entry);
};

}  // namespace quillmere::testing
