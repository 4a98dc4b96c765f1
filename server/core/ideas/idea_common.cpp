/*
 * Shared helpers for the idea operations, plus addIdeaOperations, which registers each group of
 * idea operations on one Operations table. The helpers build idea paths and links, the welcome
 * task and the default research-lab visibility map. They recompute keywords from title, overview
 * and skillsRequired, and read team-size limits and list lengths with fallbacks.
 * requireRoomForAnotherActiveIdea enforces the limit of five active ideas per owner inside a
 * transaction.
 */
#include "core/ideas/idea_common.h"

#include "core/ideas/building_types.h"
#include "core/ideas/idea_operations.h"
#include "core/ops_support/access.h"
#include "core/search_keywords.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::core {
namespace ideas {

using store::Value;

store::DocumentPath ideaPath(std::string_view idea_id) {
  return store::CollectionPath::parse("ideas").document(idea_id);
}

std::string ideaLink(std::string_view idea_id) { return "/idea/" + std::string(idea_id); }

std::string quotedTitle(const Value& idea) {
  return "\"" + ops_support::textField(idea, "title") + "\"";
}

Value::Map welcomeTask(std::string_view idea_id, std::string_view uid) {
  return Value::Map{{"ideaId", idea_id},
                    {"description", kWelcomeTaskText},
                    {"priority", vocab::TaskPriority::Low},
                    {"status", vocab::TaskStatus::ToDo},
                    {"assigneeIds", Value::List{uid}}};
}

Value::Map defaultResearchLabVisibility() {
  return Value::Map{{"isPublic", true},
                    {"analysis", true},
                    {"executionPreparation", true},
                    {"resourceLibrary", true}};
}

void refreshKeywords(const Value& stored, Value::Map& fields) {
  constexpr std::string_view kSources[] = {"title", "overview", "skillsRequired"};
  if (auto keywords = keywordsAfterWrite(stored, fields, kSources)) {
    // fields gains keywords only when keywordsAfterWrite returns a value; otherwise the update
    // leaves that field out.
    fields["keywords"] = std::move(*keywords);
  }
}

std::int64_t maxTeamSizeOf(const Value& idea) {
  const auto* size = idea.find("maxTeamSize");
  // A missing or non-numeric maxTeamSize means 25, and a stored 7.9 is truncated to 7.
  return size && size->isNumber() ? static_cast<std::int64_t>(size->number()) : 25;
}

std::size_t listSize(const Value& record, std::string_view field) {
  const auto* list = record.find(field);
  // A missing field or one that is not a list counts as 0.
  return list && list->isList() ? list->list().size() : 0;
}

store::Query activeIdeasOf(const std::string& uid) {
  store::Query active{store::CollectionPath::parse("ideas")};
  active.where("icUserId", store::FilterOp::kEqual, uid)
      .where("status", store::FilterOp::kEqual, vocab::IdeaStatus::Active);
  return active;
}

std::size_t requireRoomForAnotherActiveIdea(store::Transaction& tx, const std::string& uid) {
  constexpr std::size_t kMaxActiveIdeas = 5;
  // The count runs inside the given transaction, so it is part of that transaction's reads. With 5
  // active ideas already the call throws failed-precondition; with 4 it returns 4.
  auto active = tx.query(activeIdeasOf(uid)).size();
  if (active >= kMaxActiveIdeas) {
    throw ops::OperationError(store::ErrorCode::kFailedPrecondition,
                              "You have reached the limit of 5 active ideas. Archive an existing "
                              "idea to free up a slot.");
  }
  return active;
}

}  // namespace ideas

void addIdeaOperations(ops::Operations& ops) {
  ideas::addPublishOperations(ops);
  ideas::addUpdateOperations(ops);
  ideas::addDeleteOperations(ops);
  ideas::addVoteOperations(ops);
  ideas::addMembershipOperations(ops);
  ideas::addPlanOperations(ops);
  ideas::addFinancialsOperations(ops);
  ideas::addBuildingTypeOperations(ops);
}

}  // namespace quillmere::core
