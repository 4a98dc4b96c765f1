/*
 * Serializes the frames sent on a live connection as JSON text by string concatenation. Each
 * document is passed through ReadRules::visible for the given caller before it is appended.
 */
#include "live_frames.h"

#include "platform/json_error.h"
#include "platform/store/document_json.h"

namespace quillmere::live {
namespace {

// Maps a change kind to its wire name; the return after the switch covers values outside the enum.
std::string_view changeType(ResultChange::Type type) {
  switch (type) {
    case ResultChange::Type::kAdded:
      return "added";
    case ResultChange::Type::kModified:
      return "modified";
    case ResultChange::Type::kRemoved:
      return "removed";
  }
  return "modified";
}

}  // namespace

std::string snapshotFrame(std::int64_t id, const std::vector<store::Document>& documents,
                          const ReadRules& rules, const api::Caller& caller) {
  // One scratch optional is handed to each visible() call in turn, and each result is appended
  // before the next call can reuse it.
  std::optional<store::Document> scratch;
  std::string frame = R"({"t":"snapshot","id":)" + std::to_string(id) + R"(,"docs":[)";
  for (std::size_t i = 0; i < documents.size(); ++i) {
    if (i) frame += ',';
    store::appendDocumentJson(frame, rules.visible(caller, documents[i], scratch));
  }
  return frame + "]}";
}

std::string changesFramePrefix(std::int64_t id) {
  return R"({"t":"changes","id":)" + std::to_string(id);
}

// The body starts with a comma and has no id, so it can follow changesFramePrefix directly. It
// depends on the caller only through visible().
std::string changesFrameBody(const std::vector<ResultChange>& changes, const ReadRules& rules,
                             const api::Caller& caller) {
  std::optional<store::Document> scratch;
  std::string body = R"(,"changes":[)";
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const auto& change = changes[i];
    if (i) body += ',';
    body += R"({"type":")";
    body += changeType(change.type);
    body += R"(","doc":)";
    // change.document is dereferenced without a check, so every change passed in must carry a
    // document, removals included.
    store::appendDocumentJson(body, rules.visible(caller, *change.document, scratch));
    body += R"(,"oldIndex":)" + std::to_string(change.old_index) + R"(,"newIndex":)" +
            std::to_string(change.new_index) + "}";
  }
  return body + "]}";
}

std::string changesFrame(std::int64_t id, const std::vector<ResultChange>& changes,
                         const ReadRules& rules, const api::Caller& caller) {
  return changesFramePrefix(id) + changesFrameBody(changes, rules, caller);
}

std::string errorFrame(std::optional<std::int64_t> id, std::string_view code,
                       std::string_view message) {
  std::string frame = R"({"t":"error")";
  // A missing id leaves the id member out entirely rather than writing null.
  if (id) frame += R"(,"id":)" + std::to_string(*id);
  frame += R"(,"code":)" + platform::jsonQuote(code) + R"(,"message":)" +
           platform::jsonQuote(message) + "}";
  return frame;
}

std::string pongFrame() { return R"({"t":"pong"})"; }

}  // namespace quillmere::live
