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
#include "result_diff.h"

namespace quillmere::live {

std::string snapshotFrame(std::int64_t id, const std::vector<store::Document>& documents);
std::string changesFrame(std::int64_t id, const std::vector<ResultChange>& changes);
std::string errorFrame(std::optional<std::int64_t> id, std::string_view code,
                       std::string_view message);
std::string pongFrame();

}  // namespace quillmere::live
