/*
 * Checks diffResults by replaying the change list it returns onto the old result and comparing the
 * ids with the new result, while also fixing how many changes each scenario must take. The doc
 * helper makes documents under the ideas collection whose data holds a version number. A document
 * whose version differs therefore counts as modified even when its id stays the same.
 */
#include "platform/live/result_diff.h"

#include <gtest/gtest.h>

namespace quillmere::live {
namespace {

using store::Document;
using store::DocumentPath;

Document doc(std::string_view id, int version = 0) {
  Document document{DocumentPath::parse("ideas/" + std::string(id))};
  document.data = store::Value::Map{{"v", version}};
  return document;
}

// Applies changes the way the client does and returns the ids.
std::vector<std::string> applyChanges(std::vector<Document> list,
                                      const std::vector<ResultChange>& changes) {
  // Changes are applied strictly in order, so each old_index and new_index refers to the list as
  // earlier changes left it, not to the original before list.
  for (const auto& change : changes) {
    // Any change other than an addition first takes its document out at old_index. Checking that
    // the entry there has the change's path catches indexes shifted by earlier changes; list.at
    // throws if old_index is past the end.
    if (change.type != ResultChange::Type::kAdded) {
      EXPECT_EQ(list.at(change.old_index).path.str(), change.document->path.str());
      list.erase(list.begin() + change.old_index);
    }
    // Any change other than a removal puts the document back at new_index, so a move is one
    // removal and one insertion.
    if (change.type != ResultChange::Type::kRemoved) {
      list.insert(list.begin() + change.new_index, *change.document);
    }
  }
  std::vector<std::string> ids;
  for (const auto& d : list) ids.emplace_back(d.id());
  return ids;
}

TEST(ResultDiff, ChangesRebuildTheNewResult) {
  struct Case {
    const char* name;
    std::vector<Document> before, after;
    std::size_t change_count;
  };
  // A document that moves and changes version is still a single change ("moved to the end").
  // "pushed out by a new one" needs both an addition of n and a removal of b, so it expects two.
  const Case cases[] = {
      {"nothing changed", {doc("a"), doc("b")}, {doc("a"), doc("b")}, 0},
      {"added at the top", {doc("a"), doc("b")}, {doc("n"), doc("a"), doc("b")}, 1},
      {"removed from the middle", {doc("a"), doc("b"), doc("c")}, {doc("a"), doc("c")}, 1},
      {"modified in place", {doc("a"), doc("b")}, {doc("a"), doc("b", 1)}, 1},
      {"moved to the end", {doc("a"), doc("b"), doc("c")}, {doc("b"), doc("c"), doc("a", 1)}, 1},
      {"pushed out by a new one", {doc("a"), doc("b")}, {doc("n"), doc("a")}, 2},
      {"reversed", {doc("a"), doc("b"), doc("c")}, {doc("c"), doc("b"), doc("a")}, 2},
      {"emptied", {doc("a"), doc("b")}, {}, 2},
      {"filled", {}, {doc("a"), doc("b")}, 2},
  };
  for (const auto& [name, before, after, change_count] : cases) {
    auto changes = diffResults(before, after);
    std::vector<std::string> expected;
    for (const auto& d : after) expected.emplace_back(d.id());
    EXPECT_EQ(applyChanges(before, changes), expected) << name;
    EXPECT_EQ(changes.size(), change_count) << name;
  }
}

}  // namespace
}  // namespace quillmere::live
