// AssetSite: answers a request target with an asset from the embedded table,
// the same way for the standalone server and the desktop window's private
// scheme. The target is percent-decoded and looked up with the table's
// fallback; the entry document is served rendered (see entry_document.h).
// Nothing outside the table is ever read.
//
// The background worker script is served with a trailing comment naming the
// entry document's version: browsers install a new worker only when the
// script's bytes change, and only a new worker refreshes the cached shell.
//
// Thread-safety: immutable after construction; `get` may be called from any
// thread concurrently.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "assets/asset_table.h"
#include "entry_document.h"
#include "page_preview.h"

namespace quillmere::platform {

struct AssetReply {
  enum class Status { kOk, kBadRequest, kUriTooLong, kNotFound };
  Status status = Status::kOk;
  std::string_view path;  // the key that answered
  std::string_view content_type;
  std::string etag;
  std::string body;
  bool brotli = false;     // body is the stored brotli stream
  bool immutable = false;  // content-hashed file: may be cached for good
  // For the interface's pages: the policy to send as a header. It repeats
  // the entry document's meta tag and adds what only a header can say (that
  // no other site may frame the page).
  std::string_view content_security_policy;
};

// Decodes the path part of a request target ("/a%20b?x#y" -> "/a b"). Empty
// when the target is not an absolute path or its encoding is invalid or
// decodes to a NUL byte.
std::optional<std::string> decodeTargetPath(std::string_view target);

class AssetSite {
 public:
  static constexpr std::size_t kMaxTargetSize = 4096;

  AssetSite(const assets::AssetTable& table, const EntryDocumentSettings& settings);

  // `previews`, when set, may give the entry document a page's own title and
  // summary for the requested path (see page_preview.h).
  AssetReply get(std::string_view target, bool accept_brotli,
                 const PagePreviewSource& previews = {}) const;

 private:
  const assets::AssetTable& table_;
  std::string page_policy_;
  std::string entry_document_;
  std::string entry_etag_;
  std::string worker_script_;
  std::string worker_etag_;
};

}  // namespace quillmere::platform
