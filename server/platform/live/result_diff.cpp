/*
 * Computes the removed, added and modified entries that turn one ordered result into the next. It
 * indexes both lists by path, picks the documents that can stay in place, then replays every
 * change on a working list of paths so each reported index is the one the client sees at that
 * step. The string_views and pointers used point into `before` and `after`, so both must outlive
 * the returned changes.
 */
#include "result_diff.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace quillmere::live {

std::vector<ResultChange> diffResults(const std::vector<store::Document>& before,
                                      const std::vector<store::Document>& after) {
  std::unordered_map<std::string_view, const store::Document*> old_by_path;
  for (const auto& document : before) old_by_path[document.path.str()] = &document;
  std::unordered_map<std::string_view, int> new_position;
  for (int i = 0; i < static_cast<int>(after.size()); ++i) new_position[after[i].path.str()] = i;

  // Unchanged documents that keep their relative order stay put; any others
  // are moved explicitly, so the changes always rebuild `after` exactly.
  std::unordered_set<std::string_view> stay;
  // Greedy pass over `before`: a document stays only if it is in `after` with equal data and its
  // new position is not before the last kept one. Example: before [A,B,C], after [B,A,C]
  // unchanged: A keeps 1, B at 0 is skipped, C keeps 2, so only B is reported.
  int last_position = -1;
  for (const auto& document : before) {
    auto found = new_position.find(document.path.str());
    if (found == new_position.end() || found->second < last_position) continue;
    if (!(document.data == after[found->second].data)) continue;
    stay.insert(document.path.str());
    last_position = found->second;
  }

  std::vector<ResultChange> changes;
  std::vector<std::string_view> working;
  working.reserve(before.size() + after.size());
  for (const auto& document : before) working.push_back(document.path.str());
  // Assumes the path is in `working`; each call is a linear scan.
  auto indexOf = [&](std::string_view path) {
    return static_cast<int>(std::find(working.begin(), working.end(), path) - working.begin());
  };

  // Removals are applied first so the later old indexes refer to the list without them.
  for (const auto& document : before) {
    if (new_position.contains(document.path.str())) continue;
    int old_index = indexOf(document.path.str());
    working.erase(working.begin() + old_index);
    changes.push_back({ResultChange::Type::kRemoved, &document, old_index, -1});
  }
  for (int position = 0; position < static_cast<int>(after.size()); ++position) {
    const auto& document = after[position];
    std::string_view path = document.path.str();
    if (stay.contains(path)) continue;
    bool existed = old_by_path.contains(path);
    int old_index = -1;
    if (existed) {
      old_index = indexOf(path);
      working.erase(working.begin() + old_index);
    }
    // The previous document of `after` is already in place at this point, whether it stayed or was
    // just inserted, so inserting right after it keeps `working` equal to `after` up to this
    // position.
    int new_index = position == 0 ? 0 : indexOf(after[position - 1].path.str()) + 1;
    working.insert(working.begin() + new_index, path);
    changes.push_back({existed ? ResultChange::Type::kModified : ResultChange::Type::kAdded,
                       &document, old_index, new_index});
  }
  return changes;
}

}  // namespace quillmere::live
