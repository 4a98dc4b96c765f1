/*
 * Picks the provider named by ai.provider. An empty name or "offline" gives the OfflineAnalyst,
 * "gemini" and "openai" give the remote providers built from the same settings, and any other name
 * throws ConfigError quoting it.
 */
#include "ai/providers/make_provider.h"

#include "ai/offline/offline_analyst.h"
#include "ai/providers/remote_providers.h"

namespace quillmere::ai {

std::shared_ptr<Provider> makeProvider(const platform::ServerConfig::Ai& settings) {
  // The remote settings keep the default deadline. They are built before the choice but used only
  // by the two remote providers.
  RemoteSettings remote{settings.base_url, settings.api_key, settings.model_pro,
                        settings.model_flash};
  if (settings.provider.empty() || settings.provider == "offline") {
    return std::make_shared<OfflineAnalyst>();
  }
  if (settings.provider == "gemini") return std::make_shared<GeminiProvider>(std::move(remote));
  if (settings.provider == "openai") return std::make_shared<OpenAiProvider>(std::move(remote));
  throw platform::ConfigError("ai.provider must be offline, gemini or openai, not \"" +
                              settings.provider + "\"");
}

}  // namespace quillmere::ai
