/*
 * Writes entries to an idea's activity log and builds the text each entry is searched by. field
 * and either read payload values as text, and buildSearchableText turns them into a summary for
 * each type. logActivity stores the entry and then stamps the idea in a second commit.
 * logTeamActivity and logCommentActivity only shape their structs into payloads for logActivity,
 * so their keys are the ones buildSearchableText reads for the team and comment types.
 */
#include "city/activity_log.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "platform/store/value_json.h"

namespace quillmere::city {
namespace {

using store::Value;

// The payload's text (or a number written as text) at `key`; "" when missing.
std::string field(const Value& payload, std::string_view key) {
  // Some worked cases: "x" gives "x", 7 gives "7", 3.0 gives "3", and missing or null gives "".
  // Values such as 2.5, true, a list or a map give their JSON text. The 1e15 bound keeps the
  // double an exact integer inside int64 before the cast.
  const auto* value = payload.find(key);
  if (!value || value->isNull()) return {};
  if (value->isString()) return value->string();
  if (value->type() == Value::Type::kInt) return std::to_string(value->integer());
  if (value->type() == Value::Type::kDouble && std::isfinite(value->real()) &&
      value->real() == std::trunc(value->real()) && std::abs(value->real()) < 1e15) {
    return std::to_string(static_cast<std::int64_t>(value->real()));
  }
  return store::encodeJson(*value);
}

// An empty text counts as missing, so {"description": "", "name": "Fix"} gives "Fix".
std::string either(const Value& payload, std::string_view first, std::string_view second) {
  auto value = field(payload, first);
  return value.empty() ? field(payload, second) : value;
}

}  // namespace

std::string buildSearchableText(std::string_view type, const Value& payload) {
  if (type == "task") {
    return "Task: " + either(payload, "description", "name") + " " + field(payload, "status");
  }
  if (type == "comment") return "Comment: " + either(payload, "text", "message");
  if (type == "research") {
    return "Research: " + either(payload, "title", "name") + " " + field(payload, "notes");
  }
  if (type == "vision") {
    return "Vision: " + either(payload, "title", "name") + " " + field(payload, "content");
  }
  if (type == "collaboration") {
    return "Collaboration: " + field(payload, "type") + " " + field(payload, "description");
  }
  if (type == "file") return "File: " + field(payload, "name") + " " + field(payload, "type");
  if (type == "progress") {
    // {"percentage": 40, "milestone": "Beta"} gives "Progress: 40% Beta"; with no percentage the
    // text reads "0%".
    auto percentage = field(payload, "percentage");
    return "Progress: " + (percentage.empty() ? std::string("0") : percentage) + "% " +
           field(payload, "milestone");
  }
  if (type == "team") {
    return "Team: " + field(payload, "action") + " " + field(payload, "memberName");
  }
  // Any other type is searched by the JSON of its whole payload.
  return store::encodeJson(payload);
}

void logActivity(store::Store& store, std::string_view idea_id, std::string_view type,
                 std::string_view user_id, const Value::Map& payload,
                 const std::optional<std::string>& searchable_text) {
  try {
    // The entry and the stamp are two commits, not one batch. If the stamp fails, the entry stays
    // written. If the entry fails, the throw skips the stamp. Both failures end in the warning
    // below.
    auto idea = store::CollectionPath::parse("ideas").document(idea_id);
    store::WriteBatch entry;
    entry.add(idea.collection("activity"),
              Value::Map{{"type", type},
                         {"createdBy", user_id},
                         {"createdAt", store::Timestamp::now()},
                         {"payload", payload},
                         {"searchableText",
                          searchable_text.value_or(buildSearchableText(type, Value(payload)))}});
    store.commit(entry);
    store::WriteBatch stamp;
    // Each call takes its own now(), so lastActivityAt can be a moment later than the entry's
    // createdAt.
    stamp.update(idea, {store::FieldUpdate("lastActivityAt", store::Timestamp::now())});
    store.commit(stamp);
  } catch (const std::exception& error) {
    spdlog::warn("city: logging activity failed (idea {}, type {}): {}", idea_id, type,
                 error.what());
  }
}

void logTeamActivity(store::Store& store, std::string_view idea_id, std::string_view user_id,
                     const TeamChange& change) {
  logActivity(store, idea_id, "team", user_id,
              Value::Map{{"action", change.action},
                         {"memberId", change.memberId},
                         {"memberName", change.memberName}});
}

void logCommentActivity(store::Store& store, std::string_view idea_id, std::string_view user_id,
                        const CommentActivity& comment) {
  logActivity(
      store, idea_id, "comment", user_id,
      Value::Map{
          {"commentId", comment.id}, {"text", comment.text}, {"isPinned", comment.isPinned}});
}

}  // namespace quillmere::city
