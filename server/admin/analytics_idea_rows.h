// The analytics ideas table, read in pages: one packed row per idea (the
// columns `kIdeaRowColumns` names), searched, filtered and sorted on the
// server so the interface never holds 100,000 rows at once. Only the rows of
// the requested page are built; the others are compared by their sort key.
//
// Thread-safety: pure functions, and the store's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/store/document.h"
#include "platform/store/store.h"

namespace quillmere::admin {

inline constexpr std::array<std::string_view, 14> kIdeaRowColumns{"id",
                                                                  "title",
                                                                  "creatorName",
                                                                  "creatorEmail",
                                                                  "stage",
                                                                  "domain",
                                                                  "joinsCount",
                                                                  "teamSize",
                                                                  "progressPercentage",
                                                                  "status",
                                                                  "createdAt",
                                                                  "isConfidential",
                                                                  "contributorInvolvement",
                                                                  "joinability"};

// The columns a page may be sorted by.
inline constexpr std::array<std::string_view, 9> kIdeaRowSortColumns{
    "title",    "creatorName",        "stage",  "domain",   "joinsCount",
    "teamSize", "progressPercentage", "status", "createdAt"};

inline constexpr std::int64_t kMaxIdeaRowsPage = 1000;

// An idea owner's name and e-mail: views into the user documents.
struct RowPerson {
  const std::string* name = nullptr;
  const std::string* email = nullptr;
};

// Non-anonymous users by id, viewing into `users`.
std::unordered_map<std::string_view, RowPerson> rowPeople(
    const std::vector<store::Document>& users);

// The packed row of `idea` (owner looked up in `people`); `now_ms` stands in
// for a missing creation time.
store::Value ideaRow(const store::Document& idea,
                     const std::unordered_map<std::string_view, RowPerson>& people,
                     std::int64_t now_ms);

struct IdeaRowsRequest {
  std::string sort_by = "createdAt";  // one of kIdeaRowSortColumns
  bool descending = true;
  // Kept when title, creator name, creator e-mail or domain holds it,
  // ignoring ASCII case; empty keeps every row.
  std::string search;
  std::string stage = "all";   // "all" or the row's stage text
  std::string status = "all";  // "all" or the row's status text
  std::int64_t offset = 0;
  std::int64_t limit = 100;  // 1 to kMaxIdeaRowsPage
};

// {columns, rows, total (rows matching), nextOffset (null after the last)}.
// Texts sort ignoring ASCII case, then by their bytes; ties keep id order, so
// consecutive pages neither repeat nor skip a row while nothing changes.
store::Value ideaRowsPage(const std::vector<store::Document>& users,
                          const std::vector<store::Document>& ideas, const IdeaRowsRequest& request,
                          std::int64_t now_ms);

// The fields ideaRow reads of users and ideas.
const store::FieldSelection& ideaRowUserFields();
const store::FieldSelection& ideaRowIdeaFields();

// ideaRowsPage over every user and idea of `store`. Throws StoreError.
store::Value readIdeaRowsPage(store::Store& store, const IdeaRowsRequest& request,
                              std::int64_t now_ms);

}  // namespace quillmere::admin
