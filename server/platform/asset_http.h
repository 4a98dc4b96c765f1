// Maps an HTTP request for a page or file onto the AssetSite: status codes,
// caching validators, brotli pass-through and the protective headers.
#pragma once

#include "asset_site.h"
#include "http_types.h"

namespace quillmere::platform {

HttpResponse serveAsset(const AssetSite& site, const HttpRequest& request,
                        const PagePreviewSource& previews = {});

}  // namespace quillmere::platform
