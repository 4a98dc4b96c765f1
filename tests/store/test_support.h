// Helpers shared by the store tests: a temporary folder, opening a store in
// it, short constructors for values and paths, and error expectations.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/sqlite_store.h"
#include "platform/store/store_error.h"
#include "temp_dir.h"

namespace quillmere::store::testing {

using quillmere::testing::TempDir;

std::unique_ptr<SqliteStore> openStore(const TempDir& dir, SqliteStoreOptions options = {});

inline DocumentPath doc(std::string_view path) { return DocumentPath::parse(path); }
inline CollectionPath coll(std::string_view path) { return CollectionPath::parse(path); }
inline Value ts(std::int64_t seconds, std::int32_t nanoseconds = 0) {
  return Value(Timestamp{seconds, nanoseconds});
}

std::vector<std::string> idsOf(const std::vector<Document>& documents);

// 600 "ideas" whose "tags" all hold "common" and every 60th also "rare", with
// "stage" "a" or "b" and "createdAt": a list value with many entries and one
// with few, which the stores query in different forms.
void commitListFixture(Store& store);

struct ListFilterCase {
  const char* query;
  std::vector<std::string> ids;
  bool common;  // the query's list value is the common one
};
std::vector<ListFilterCase> listFilterCases();

// The code of the StoreError `fn` throws; fails the test when it throws
// nothing or something else.
template <typename Fn>
std::string errorCodeOf(Fn&& fn) {
  try {
    fn();
  } catch (const StoreError& error) {
    return std::string(error.codeName());
  } catch (const std::exception& error) {
    return std::string("other exception: ") + error.what();
  }
  return "no error";
}

}  // namespace quillmere::store::testing
