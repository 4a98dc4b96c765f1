// The world of the task, notification and discussion tests: profiles for
// every role (with push tokens for the team) and the idea "idea1" titled
// "Moonshot" owned by "owner", with "member" and "editor" as executors
// ("editor" in editorIds), joinable by knocking. "other" owns "idea2",
// "Sunrise".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ops_fixture.h"

namespace quillmere::testing {

class TeamWorld : public OpsFixture {
 protected:
  void SetUp() override;
  // Seeds the world into the running backend (for suites that start their own).
  void seedWorld();

  store::Value doc(std::string_view path);
  // Documents of `collection` whose `field` equals `value`.
  std::vector<store::Value> where(std::string_view collection, std::string_view field,
                                  const store::Value& value);
  std::vector<store::Value> notificationsOf(std::string_view uid, std::string_view type);
  std::vector<store::Value> pushesOf(std::string_view uid);
  // Adds a task directly; returns its id.
  std::string seedTask(store::Value::Map fields);
  static bool contains(const store::Value& record, std::string_view field, std::string_view entry);
  static std::int64_t number(const store::Value& record, std::string_view field);
};

}  // namespace quillmere::testing
