// Caller: who is asking, as the server knows it from the session (never from
// what the client claims). A signed-out visitor has an empty uid.
#pragma once

#include <string>

namespace quillmere::api {

struct Caller {
  std::string uid;
  bool guest = false;  // an anonymous account
  bool admin = false;  // from the caller's profile

  bool signedIn() const { return !uid.empty(); }
};

}  // namespace quillmere::api
