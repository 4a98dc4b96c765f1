/*
 * Opens SQLite stores for the tests, lists document ids, and builds one shared data set with the
 * list-filter queries checked against it. commitListFixture writes 600 documents in two commits of
 * 300 each. listFilterCases returns expected ids that follow from that numbering, so a test
 * commits the fixture before it runs the cases.
 */
#include "test_support.h"

#include <cstdlib>

namespace quillmere::store::testing {

std::unique_ptr<SqliteStore> openStore(const TempDir& dir, SqliteStoreOptions options) {
  // Every store opened in the same TempDir uses the one file "store.db", which the transaction
  // tests also open directly through sqlite3.
  return std::make_unique<SqliteStore>(dir.path() / "store.db", options);
}

std::vector<std::string> idsOf(const std::vector<Document>& documents) {
  std::vector<std::string> ids;
  for (const Document& document : documents) ids.emplace_back(document.id());
  return ids;
}

void commitListFixture(Store& store) {
  for (int part = 0; part < 2; ++part) {
    WriteBatch batch;
    for (int n = 0; n < 300; ++n) {
      int i = part * 300 + n;
      Value::List tags{Value(std::string("common"))};
      // i runs 0 to 599 across both parts; i = 0, 60, …, 540 gives ten "rare" documents, and each
      // of them has an even i and so stage "a".
      if (i % 60 == 0) tags.emplace_back(std::string("rare"));
      batch.set(doc("ideas/i" + std::to_string(i)),
                Value::Map{{"stage", i % 2 ? "b" : "a"}, {"tags", tags}, {"createdAt", ts(i)}});
    }
    store.commit(batch);
  }
}

// First case: even i are stage "a", newest first, so 598, 596, 594. Second: ascending after i10 at
// ts(10) gives 11 and 12. Third: the rare ones, newest first, are 540, 480, 420.
std::vector<ListFilterCase> listFilterCases() {
  return {
      {R"({"collection":"ideas","where":[["stage","==","a"],["tags","array-contains","common"]],"orderBy":[["createdAt","desc"]],"limit":3})",
       {"i598", "i596", "i594"},
       true},
      {R"({"collection":"ideas","where":[["tags","array-contains","common"]],"orderBy":[["createdAt"]],"limit":2,"startAfter":["i10",{"$ts":[10,0]}]})",
       {"i11", "i12"},
       true},
      {R"({"collection":"ideas","where":[["stage","==","a"],["tags","array-contains","rare"]],"orderBy":[["createdAt","desc"]],"limit":3})",
       {"i540", "i480", "i420"},
       false},
  };
}

}  // namespace quillmere::store::testing
