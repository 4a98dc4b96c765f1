// The deployment settings the profile code reads.
#pragma once

#include <string>

#include "platform/config.h"

namespace quillmere::core {

struct ProfileSettings {
  // Domain of the made-up guest e-mail addresses (never mailed).
  std::string guest_email_domain = "guests.quillmere.app";
  // Base address of the initials-avatar service; empty means this server.
  std::string initials_base;
};

inline ProfileSettings profileSettingsFrom(const platform::ServerConfig& config) {
  return {.guest_email_domain = config.auth.guest_email_domain,
          .initials_base = config.avatars.initials_base};
}

}  // namespace quillmere::core
