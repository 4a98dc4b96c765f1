// The idea fields the interface may write, with their types and bounds, and
// which write may carry each: publishing, saving a draft, or a later update.
// Fields owned by other operations (likes, reports, membership lists, the
// plan, the address, creation and activity times) and the search keywords the
// server builds are refused here, so they change only where they are owned.
//
// Thread-safety: pure functions.
#pragma once

#include <string_view>

#include "platform/store/value.h"

namespace quillmere::core::ideas {

enum class IdeaWrite { kPublish, kDraft, kUpdate };

// Who may write a field through updateIdea.
enum class UpdateRight {
  kOwnerOrEditor,  // the default
  kOwner,          // team settings and the idea's status
  kMember,         // any team member: the least right, for an update with no stricter field
  kNever,          // set only when the idea is written first
};

// Checks every field of `fields` for `write` and returns them, ready to
// store. Throws OperationError(invalid-argument) naming the first field that
// is unknown, not writable here, of the wrong type or too large.
store::Value::Map checkIdeaFields(const store::Value& fields, IdeaWrite write);

// The right updateIdea needs for `field` (a field that passed checkIdeaFields).
UpdateRight updateRightOf(std::string_view field);

}  // namespace quillmere::core::ideas
