// deleteIdea: removes the idea with its comments, resources, chat, typing
// marks, tasks, the notifications that link to it and the collaboration
// proposals it takes part in. Each kind is deleted in batches of at most 500;
// a failure of one kind is logged and the others go on, except that the idea
// document itself is removed last. The activity log stays.
#include <spdlog/spdlog.h>

#include "core/ideas/idea_access.h"
#include "core/ideas/idea_common.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "core/ops_support/batched_delete.h"

namespace quillmere::core::ideas {
namespace {

using namespace ops_support;
using store::Value;

store::Query whereEqual(std::string_view collection, std::string_view field, const Value& value) {
  store::Query query{store::CollectionPath::parse(collection)};
  query.where(field, store::FilterOp::kEqual, value);
  return query;
}

Value deleteIdea(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId"});
  requireActiveAccount(ctx);
  auto id = args.id("ideaId");
  auto idea = loadIdea(ctx.store, id, "Idea not found.");
  if (!isOwner(ctx.caller, idea.data) && !ctx.caller.admin) {
    throwDenied(
        "Permission denied. Please ensure you have admin access or are the owner of this idea.");
  }

  deleteIdeaWithDependents(ctx.store, idea);
  return Value();
}

}  // namespace

void deleteIdeaWithDependents(store::Store& store, const store::Document& idea) {
  const std::string id(idea.id());
  for (std::string_view sub : {"comments", "resources", "messages", "typingUsers"}) {
    try {
      deleteQueryResults(store, store::Query{idea.path.collection(sub)});
    } catch (const store::StoreError& error) {
      spdlog::warn("ideas: deleting subcollection {} of idea {} failed: {}", sub, id,
                   error.codeName());
    }
  }
  try {
    deleteQueryResults(store, whereEqual("tasks", "ideaId", id));
  } catch (const store::StoreError& error) {
    spdlog::warn("ideas: deleting the tasks of idea {} failed: {}", id, error.what());
  }
  const std::string link = ideaLink(id);
  for (const auto& form : {link, link + "/", "/#" + link, "/#" + link + "/"}) {
    try {
      deleteQueryResults(store, whereEqual("notifications", "link", form));
    } catch (const store::StoreError& error) {
      spdlog::warn("ideas: deleting the notifications linking {} failed: {}", form, error.what());
    }
  }
  for (std::string_view side : {"fromIdeaId", "toIdeaId"}) {
    try {
      deleteQueryResults(store, whereEqual("collaborationProposals", side, id));
    } catch (const store::StoreError& error) {
      spdlog::warn("ideas: deleting collaboration proposals failed: {}", error.what());
    }
  }
  store::WriteBatch batch;
  batch.remove(idea.path);
  store.commit(batch);
}

void addDeleteOperations(ops::Operations& ops) { ops.add("deleteIdea", deleteIdea); }

}  // namespace quillmere::core::ideas
