// The frames the server sends on a live connection (see docs/store.md):
//   {"t":"snapshot","id":N,"docs":[D...]}
//   {"t":"changes","id":N,"changes":[{"type":...,"doc":D,"oldIndex":i,"newIndex":j}...]}
//   {"t":"error","id":N,"code":C,"message":M}   (id omitted for a frame that had none)
//   {"t":"pong"}
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/document.h"
#include "read_rules.h"
#include "result_diff.h"

namespace quillmere::live {

// Documents go out as `caller` may see them (ReadRules::visible).
std::string snapshotFrame(std::int64_t id, const std::vector<store::Document>& documents,
                          const ReadRules& rules, const api::Caller& caller);
std::string changesFrame(std::int64_t id, const std::vector<ResultChange>& changes,
                         const ReadRules& rules, const api::Caller& caller);
// A changes frame in two parts, so that one body serves every listener that
// sees the same documents: changesFramePrefix(id) + changesFrameBody(...).
std::string changesFramePrefix(std::int64_t id);
std::string changesFrameBody(const std::vector<ResultChange>& changes, const ReadRules& rules,
                             const api::Caller& caller);
std::string errorFrame(std::optional<std::int64_t> id, std::string_view code,
                       std::string_view message);
std::string pongFrame();

}  // namespace quillmere::live
