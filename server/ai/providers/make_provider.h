// The provider the configuration names: "offline" (the default), "gemini" or
// "openai". Throws platform::ConfigError for another name or a remote
// provider without a base address.
#pragma once

#include <memory>

#include "ai/ai_request.h"
#include "platform/config.h"

namespace quillmere::ai {

std::shared_ptr<Provider> makeProvider(const platform::ServerConfig::Ai& settings);

}  // namespace quillmere::ai
