/*
 * Registers the profile operations, configured from the server settings, and the avatar image
 * routes on the server.
 */
#include "profile_services.h"

#include "avatars/avatar_routes.h"
#include "profiles/profile_operations.h"

namespace quillmere::core {

void addProfileServices(ops::Operations& operations, platform::Server& server,
                        const platform::ServerConfig& config) {
  addProfileOperations(operations, profileSettingsFrom(config));
  addAvatarRoutes(server);
}

}  // namespace quillmere::core
