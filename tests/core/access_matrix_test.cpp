// The access matrix: every operation of the manifest called as every kind of
// caller (signed out, guest, stranger, team member, editor, owner,
// administrator, banned, restricted), each answer compared with the table in
// access_matrix.table. Also ties the manifest to the registrations and to
// the table, so an operation cannot be added without both.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/operations/operations.generated.h"
#include "core/operations/registration_check.h"
#include "ops_fixture.h"
#include "platform/store/value_json.h"

namespace quillmere::testing {
namespace {

using store::Value;

struct CallerKind {
  std::string_view column;
  std::string_view uid;    // the id the caller names as itself
  std::string_view token;  // its session
};

// In the table's column order.
constexpr std::array<CallerKind, 9> kCallers = {{
    {"visitor", "nobody", ""},
    {"guest", "guest", "token-of-guest:guest"},
    {"stranger", "stranger", "token-of-stranger"},
    {"member", "member", "token-of-member"},
    {"editor", "editor", "token-of-editor"},
    {"owner", "owner", "token-of-owner"},
    {"admin", "admin", "token-of-admin:admin"},
    {"banned", "banned", "token-of-banned"},
    {"restricted", "restricted", "token-of-restricted"},
}};

// The table's short names of the answers.
const std::map<std::string, std::string, std::less<>> kAnswers = {
    {"ok", ""},
    {"denied", "permission-denied"},
    {"unmet", "failed-precondition"},
    {"missing", "not-found"},
    {"invalid", "invalid-argument"},
};

struct Row {
  std::string operation;
  std::array<std::string, kCallers.size()> expected;  // short answers
  std::string data;                                   // JSON with "$me"
};

std::string trimmed(std::string text) {
  auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<Row> loadTable() {
  std::ifstream file(QUILLMERE_ACCESS_MATRIX_TABLE);
  if (!file) throw std::runtime_error("cannot read " QUILLMERE_ACCESS_MATRIX_TABLE);
  std::vector<Row> rows;
  std::string line;
  while (std::getline(file, line)) {
    if (trimmed(line).empty() || line.front() == '#') continue;
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (cells.size() < kCallers.size() + 1) {
      auto bar = line.find('|', start);
      if (bar == std::string::npos) throw std::runtime_error("short row: " + line);
      cells.push_back(trimmed(line.substr(start, bar - start)));
      start = bar + 1;
    }
    Row row{cells[0], {}, trimmed(line.substr(start))};
    for (std::size_t i = 0; i < kCallers.size(); ++i) {
      if (!kAnswers.contains(cells[i + 1])) {
        throw std::runtime_error(row.operation + ": unknown answer \"" + cells[i + 1] + "\"");
      }
      row.expected[i] = cells[i + 1];
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

const std::vector<Row>& table() {
  static const std::vector<Row> rows = loadTable();
  return rows;
}

std::string withCaller(std::string data, std::string_view uid) {
  for (auto at = data.find("$me"); at != std::string::npos; at = data.find("$me", at)) {
    data.replace(at, 3, uid);
  }
  return data;
}

class AccessMatrix : public OpsFixture, public ::testing::WithParamInterface<std::size_t> {
 protected:
  // The world the table's header describes, in one batch.
  void seedWorld() {
    store::WriteBatch batch;
    auto set = [&](std::string_view path, Value::Map data) {
      batch.set(store::DocumentPath::parse(path), std::move(data));
    };
    for (auto uid : {"owner", "member", "editor", "stranger", "admin", "other"}) {
      set(std::string("users/") + uid, Value::Map{{"displayName", uid}, {"role", "executor"}});
    }
    set("users/guest", Value::Map{{"displayName", "guest"}, {"isAnonymous", true}});
    set("users/banned", Value::Map{{"displayName", "banned"}, {"isBanned", true}});
    set("users/restricted",
        Value::Map{{"displayName", "restricted"},
                   {"isRestricted", true},
                   {"restrictions", Value::List{"create_ideas", "comment"}}});
    for (const auto& caller : kCallers) {
      set("notifications/note-" + std::string(caller.uid),
          Value::Map{{"userId", caller.uid}, {"type", "mention"}, {"isRead", false}});
    }
    set("ideas/idea1",
        Value::Map{{"title", "Moonshot"},
                   {"icUserId", "owner"},
                   {"executorIds", Value::List{"member", "editor", "banned", "restricted"}},
                   {"editorIds", Value::List{"editor", "banned", "restricted"}},
                   {"requestedExecutorIds", Value::List{"other"}},
                   {"icPlan", Value::Map{{"status", "proposed"}}},
                   {"financials",
                    Value::Map{{"recommendedModels",
                                Value::List{Value::Map{{"id", "m1"}, {"name", "Subscriptions"}}}}}},
                   {"status", "active"},
                   {"visibility", "private"},
                   {"joinability", "open"}});
    for (auto id : {"idea2", "idea3"}) {
      set(std::string("ideas/") + id, Value::Map{{"title", id},
                                                 {"icUserId", "other"},
                                                 {"invitedUserIds", Value::List{"stranger"}},
                                                 {"status", "active"},
                                                 {"visibility", "public"}});
    }
    set("tasks/task1", Value::Map{{"ideaId", "idea1"},
                                  {"description", "Card"},
                                  {"status", "todo"},
                                  {"priority", "Medium"},
                                  {"assigneeIds", Value::List{}},
                                  {"requestedAssigneeIds", Value::List{"member"}}});
    set("ideas/idea1/messages/m1", Value::Map{{"text", "Hi"}});
    set("ideas/idea1/resources/r1",
        Value::Map{{"name", "R"}, {"url", "u"}, {"addedBy", "owner"}, {"upvotes", Value::List{}}});
    auto proposal = [](std::string_view from, std::string_view to, std::string_view proposer) {
      return Value::Map{{"fromIdeaId", from},
                        {"toIdeaId", to},
                        {"proposingIcId", proposer},
                        {"status", "pending"},
                        {"message", "Together?"}};
    };
    set("collaborationProposals/p1", proposal("idea2", "idea1", "other"));
    set("collaborationProposals/p2", proposal("idea1", "idea3", "owner"));
    backend_->store().commit(batch);
  }
};

TEST_P(AccessMatrix, EachCallerIsAnsweredAsTheTableSays) {
  const auto& row = table()[GetParam()];
  std::string actual;
  bool agrees = true;
  for (std::size_t i = 0; i < kCallers.size(); ++i) {
    seedWorld();
    auto data = store::decodeJson(withCaller(row.data, kCallers[i].uid));
    auto outcome = call(row.operation, data, kCallers[i].token);
    std::string answer = outcome.ok ? "ok" : "?" + outcome.code;
    for (const auto& [short_name, code] : kAnswers) {
      if (!outcome.ok && code == outcome.code) answer = short_name;
    }
    if (answer != row.expected[i]) {
      agrees = false;
      ADD_FAILURE() << row.operation << " as " << kCallers[i].column << ": expected "
                    << row.expected[i] << ", answered " << answer << " " << outcome.message;
    }
    actual += " | " + answer;
  }
  if (!agrees) ADD_FAILURE() << "answered: " << row.operation << actual;
}

INSTANTIATE_TEST_SUITE_P(Operations, AccessMatrix, ::testing::Range<std::size_t>(0, table().size()),
                         [](const auto& info) { return table()[info.param].operation; });

TEST(AccessMatrixTable, HasOneRowPerManifestOperation) {
  std::map<std::string, int, std::less<>> rows;
  for (const auto& row : table()) ++rows[row.operation];
  for (const auto& entry : core::manifest::kOperations) {
    auto found = rows.find(entry.name);
    EXPECT_TRUE(found != rows.end()) << entry.name << " has no row in the access matrix";
    if (found != rows.end()) EXPECT_EQ(found->second, 1) << entry.name << " has several rows";
  }
  std::set<std::string_view> listed;
  for (const auto& entry : core::manifest::kOperations) listed.insert(entry.name);
  for (const auto& [name, count] : rows) {
    EXPECT_TRUE(listed.contains(name)) << name << " has a row but no manifest entry";
  }
}

TEST(AccessMatrixTable, PureLookupsAnswerEveryone) {
  for (const auto& row : table()) {
    for (const auto& entry : core::manifest::kOperations) {
      if (entry.name != row.operation || entry.access != "anyone") continue;
      for (const auto& answer : row.expected) EXPECT_EQ(answer, "ok") << row.operation;
    }
  }
}

class ManifestRegistrations : public OpsFixture {};

TEST_F(ManifestRegistrations, TheBackendRegistersExactlyTheManifest) {
  EXPECT_EQ(core::manifestMismatches(backend_->operations()), std::vector<std::string>{});
}

TEST(ManifestCheck, NamesAnUnlistedOperationAndAnUnimplementedEntry) {
  ops::Operations operations;
  auto noop = [](const ops::CallContext&, const Value&) { return Value(); };
  for (const auto& entry : core::manifest::kOperations) {
    if (entry.name != "publishIdea") operations.add(std::string(entry.name), noop);
  }
  operations.add("sneakyWrite", noop);
  EXPECT_EQ(core::manifestMismatches(operations),
            (std::vector<std::string>{"sneakyWrite is registered but not in the manifest",
                                      "publishIdea is in the manifest but not registered"}));
  EXPECT_THROW(core::requireManifestRegistrations(operations), std::logic_error);
}

}  // namespace
}  // namespace quillmere::testing
