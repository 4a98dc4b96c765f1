// Serves the embedded interface to the web view on the private scheme
// (quillmere://app/...), registered as secure so the page gets a secure
// context (local storage, workers, crypto) without a network origin.
#pragma once

#include <webkit2/webkit2.h>

#include "platform/asset_site.h"

namespace quillmere::shell {

// Registers the scheme on `context`; `site` must outlive the context.
void registerAssetScheme(WebKitWebContext* context, const platform::AssetSite& site);

}  // namespace quillmere::shell
