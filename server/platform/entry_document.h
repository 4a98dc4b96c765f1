// The entry document as served: the built index.html with its two
// placeholders filled in once at start-up — the content-security policy
// (own origin, the backend, the configured hosts) and the backend's origin
// that the interface reads to find its server.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "page_preview.h"

namespace quillmere::platform {

struct EntryDocumentSettings {
  // Origin of the backend as the interface must reach it, e.g.
  // "http://127.0.0.1:43117"; empty when the backend is the page's own origin.
  std::string backend_origin;
  std::vector<std::string> connect_hosts;
  std::vector<std::string> media_hosts;
  bool upgrade_insecure_requests = false;
};

std::string contentSecurityPolicy(const EntryDocumentSettings& settings);

// Fills "__QUILLMERE_CSP__" and "__QUILLMERE_BACKEND__" (attribute-escaped).
std::string renderEntryDocument(std::string_view html, const EntryDocumentSettings& settings);

// The rendered entry document with the page's title in <title> and in the
// og:title and twitter:title tags, and its description in the description,
// og:description and twitter:description tags, all HTML-escaped. A tag the
// document lacks is added before </head>.
std::string withPagePreview(std::string_view document, const PagePreview& preview);

}  // namespace quillmere::platform
