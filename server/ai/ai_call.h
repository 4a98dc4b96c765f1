// AiCall: one AI operation's view of the gateway — the gateway and the
// account on whose behalf it calls.
#pragma once

#include <memory>
#include <string>

#include "gateway.h"

namespace quillmere::ai {

struct AiCall {
  std::shared_ptr<Gateway> gateway;
  std::string account;

  std::string send(const AiRequest& request) const {
    return gateway->callProvider(account, request);
  }
};

}  // namespace quillmere::ai
