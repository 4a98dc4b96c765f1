/*
 * Serves request targets from the embedded asset table. A target is size-checked, percent-decoded,
 * resolved with the table's fallback and answered from one of three sources. The entry document
 * and the worker script are rendered once in the constructor and served from memory with their own
 * strong etags. Every other asset comes straight from the table, as its stored brotli stream or
 * decompressed.
 */
#include "asset_site.h"

#include <cstdio>
#include <functional>

namespace quillmere::platform {
namespace {

constexpr std::string_view kEntryPath = "/index.html";
constexpr std::string_view kWorkerPath = "/sw.js";

// Tags a body by prefix and hash. For example, prefix 'e' and hash 0x1f give "e000000000000001f"
// in quotes: 19 characters with a 64-bit size_t, so the 24-byte buffer holds it.
std::string strongEtag(char prefix, std::string_view body) {
  char etag[24];
  std::snprintf(etag, sizeof etag, "\"%c%016zx\"", prefix, std::hash<std::string_view>{}(body));
  return etag;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> decodeTargetPath(std::string_view target) {
  auto end = target.find_first_of("?#");
  auto path = target.substr(0, end);
  if (path.empty() || path.front() != '/') return std::nullopt;
  std::string decoded;
  decoded.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (c == '%') {
      // A '%' needs two more characters, so a path ending in "/a%4" is rejected.
      if (i + 2 >= path.size()) return std::nullopt;
      int high = hexValue(path[i + 1]);
      int low = hexValue(path[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      c = static_cast<char>(high * 16 + low);
      i += 2;
    }
    // Checked after decoding, so both a raw NUL and "%00" are rejected.
    if (c == '\0') return std::nullopt;
    decoded += c;
  }
  return decoded;
}

AssetSite::AssetSite(const assets::AssetTable& table, const EntryDocumentSettings& settings)
    : table_(table), page_policy_(contentSecurityPolicy(settings) + "; frame-ancestors 'none'") {
  // The entry document must be rendered first: the worker script embeds entry_etag_, which stays
  // empty when the table has no entry document.
  if (auto entry = table_.find(kEntryPath)) {
    entry_document_ = renderEntryDocument(assets::decompress(*entry), settings);
    entry_etag_ = strongEtag('e', entry_document_);
  }
  if (auto worker = table_.find(kWorkerPath)) {
    worker_script_ = assets::decompress(*worker) + "\n// interface " + entry_etag_ + "\n";
    worker_etag_ = strongEtag('w', worker_script_);
  }
}

AssetReply AssetSite::get(std::string_view target, bool accept_brotli,
                          const PagePreviewSource& previews) const {
  AssetReply reply;
  // Length is checked on the raw target, before any decoding work.
  if (target.size() > kMaxTargetSize) {
    reply.status = AssetReply::Status::kUriTooLong;
    return reply;
  }
  auto path = decodeTargetPath(target);
  if (!path) {
    reply.status = AssetReply::Status::kBadRequest;
    return reply;
  }
  auto asset = table_.resolve(*path);
  if (!asset) {
    reply.status = AssetReply::Status::kNotFound;
    return reply;
  }
  reply.path = asset->path;
  reply.content_type = asset->content_type;
  if (reply.content_type.starts_with("text/html")) reply.content_security_policy = page_policy_;
  if (asset->path == kEntryPath) {
    // Previews are asked with the decoded requested path, not the resolved key, so "/notes/42"
    // falling back to "/index.html" can still get that page's preview; a previewed body gets its
    // own 'p' tag.
    if (auto preview = previews ? previews(*path) : std::nullopt) {
      reply.body = withPagePreview(entry_document_, *preview);
      reply.etag = strongEtag('p', reply.body);
      return reply;
    }
    reply.etag = entry_etag_;
    reply.body = entry_document_;
    return reply;
  }
  if (asset->path == kWorkerPath) {
    reply.etag = worker_etag_;
    reply.body = worker_script_;
    return reply;
  }
  reply.etag = std::string(asset->etag);
  reply.immutable = asset->path.starts_with("/assets/");
  // The entry document and worker script never reach this branch, so they are always sent
  // uncompressed.
  if (accept_brotli) {
    reply.body = std::string(asset->compressed);
    reply.brotli = true;
  } else {
    reply.body = assets::decompress(*asset);
  }
  return reply;
}

}  // namespace quillmere::platform
