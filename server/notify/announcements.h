// Announcements (`announcementService`): administrators address everyone, the
// Idea Contributors or the executors. Creating one stores it, writes one
// notification (and, with a push token, one push request) per recipient in
// batches of at most 500 writes, so a city of 100,000 never holds one
// transaction, and posts an entry into the city chat. Listing, pinning and
// deleting complete the set.
#pragma once

#include "platform/ops/operations.h"

namespace quillmere::notify {

// Writes per batch while fanning out an announcement.
inline constexpr std::size_t kAnnouncementBatch = 500;

void addAnnouncementOperations(ops::Operations& ops);

}  // namespace quillmere::notify
