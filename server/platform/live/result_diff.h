// The changes that turn one ordered listener result into the next, in the
// form the client applies them: each change in turn against the list the
// earlier ones left, "removed" and "modified" taking the document out at
// old_index, "added" and "modified" putting it in at new_index. Removals come
// first, then additions and modifications in the new order. Documents whose
// data did not change are not listed unless they moved with nothing else
// explaining the move. The interface's read client holds the same rules.
//
// Thread-safety: a pure function.
#pragma once

#include <vector>

#include "platform/store/document.h"

namespace quillmere::live {

struct ResultChange {
  enum class Type { kAdded, kModified, kRemoved };
  Type type;
  const store::Document* document;  // points into `before` (removed) or `after`
  int old_index = -1;
  int new_index = -1;
};

std::vector<ResultChange> diffResults(const std::vector<store::Document>& before,
                                      const std::vector<store::Document>& after);

}  // namespace quillmere::live
