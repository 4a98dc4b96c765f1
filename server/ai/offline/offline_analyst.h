// OfflineAnalyst: the provider used when no online AI is configured. It
// recognises the operation from the request and answers the same way a model
// would — JSON text matching the schema, or plain text — computed from the
// operation's inputs, so the operations post-process its answers like any
// other. What cannot be done without a network (web research) fails with a
// message saying so.
//
// Thread-safety: stateless; generate() may run concurrently.
#pragma once

#include "ai/ai_request.h"

namespace quillmere::ai {

inline constexpr const char* kOfflineSweepMessage =
    "The research sweep searches the web, which the offline analyst cannot do. A web-capable AI "
    "provider must be configured in the server's settings (ai.provider = gemini or openai).";

class OfflineAnalyst : public Provider {
 public:
  std::string generate(const AiRequest& request) override;
  bool metered() const override { return false; }
};

}  // namespace quillmere::ai
