// FileStore: the server's files (chat attachments, an idea's attachments and
// cover image). POST /v1/files takes the raw content of one file (at most
// the configured size; its media type is sniffed from the content, the
// uploader's claim is ignored) and answers {"result":{"url":"/v1/files/<id>",
// "type":...,"size":...}}. Each upload gets its own unguessable id; equal
// contents share one stored copy (content-addressed by SHA-256).
//
// GET /v1/files/<id>?in=<record path> answers the file only when the caller
// may read that record (through the read rules, as the record looks to
// them) and the record holds the file's address; the file's name is the
// `name` beside the address in the record. Raster images are served inline,
// everything else as a download, always with a sandboxing policy and no
// type sniffing.
//
// A file is claimed by each record that takes it in (see claimFiles); the
// sweep removes uploads left unclaimed, and claimed files none of their
// records holds any more, after the grace period.
//
// Thread-safety: every member may be called from any thread at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/files/file_bytes.h"
#include "platform/api/caller_resolver.h"
#include "platform/http_types.h"
#include "platform/live/read_rules.h"
#include "platform/store/store.h"

namespace quillmere::core::files {

struct FileSettings {
  std::size_t max_bytes = 5 * 1024 * 1024;
  std::int64_t grace_ms = 24 * 3600 * 1000;  // an unclaimed upload is kept this long
};

// The collection of the files' records (server-only: no read rule).
inline constexpr std::string_view kFilesCollection = "storedFiles";

class FileStore {
 public:
  FileStore(store::Store& store, const live::ReadRules& rules, const api::CallerResolver& callers,
            std::unique_ptr<FileBytes> bytes, FileSettings settings);

  platform::HttpResponse upload(const platform::HttpRequest& request);
  platform::HttpResponse download(const platform::HttpRequest& request);

  // Removes the uploads unclaimed for longer than the grace period and the
  // claimed files that no record holds any more (and any content no remaining
  // upload shares); returns how many.
  std::size_t sweep(std::int64_t now_ms);

  const FileSettings& settings() const { return settings_; }

 private:
  store::Store& store_;
  const live::ReadRules& rules_;
  const api::CallerResolver& callers_;
  std::unique_ptr<FileBytes> bytes_;
  FileSettings settings_;
};

}  // namespace quillmere::core::files
