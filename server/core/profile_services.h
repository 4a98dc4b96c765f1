// Profiles and avatars put together: the profile operations and the two
// avatar image routes, registered on a Backend's operations and server.
#pragma once

#include "platform/config.h"
#include "platform/ops/operations.h"
#include "platform/server.h"

namespace quillmere::core {

void addProfileServices(ops::Operations& operations, platform::Server& server,
                        const platform::ServerConfig& config);

}  // namespace quillmere::core
