// The city chat (`global-chat`): messages from accounts (guests only watch),
// at most 20 a minute per account across all its windows and devices, the
// text cleaned as the interface's validator cleans it. Every entry carries
// the server's own time as `timestamp`, so messages and announcements sort
// together.
#pragma once

#include "platform/ops/operations.h"

namespace quillmere::city {

inline constexpr std::string_view kCityChat = "global-chat";

void addCityChatOperations(ops::Operations& ops);

}  // namespace quillmere::city
