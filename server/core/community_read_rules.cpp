// What everyone shares: comments on ideas (readable wherever the idea is),
// administrators' announcements (everyone), the city chat (everyone signed
// in) and usage events (administrators only). The push queue has no rule:
// nobody reads it through the API.
#include "core/ideas/idea_access.h"
#include "read_rules.h"

namespace quillmere::core {
namespace {

bool canReadIdea(const api::Caller& caller, std::string_view idea_id, store::Store& store) {
  auto idea = findIdea(store, idea_id);
  return idea && maySeeIdea(caller, idea->data);
}

}  // namespace

live::CollectionReadRule commentsReadRule() {
  return {
      .document =
          [](const api::Caller& caller, const store::Document& comment, store::Store& store) {
            return canReadIdea(caller, parentIdeaId(comment.path.parent()), store);
          },
      .query =
          [](const api::Caller& caller, const store::Query& query, store::Store& store) {
            return canReadIdea(caller, parentIdeaId(query.collection), store);
          },
  };
}

live::CollectionReadRule announcementsReadRule() {
  return {
      .document = [](const api::Caller&, const store::Document&, store::Store&) { return true; },
      .query = [](const api::Caller&, const store::Query&, store::Store&) { return true; },
  };
}

live::CollectionReadRule cityChatReadRule() {
  return {
      .document = [](const api::Caller& caller, const store::Document&,
                     store::Store&) { return caller.signedIn(); },
      .query = [](const api::Caller& caller, const store::Query&,
                  store::Store&) { return caller.signedIn(); },
  };
}

live::CollectionReadRule adminOnlyReadRule() {
  return {
      .document = [](const api::Caller& caller, const store::Document&,
                     store::Store&) { return caller.admin; },
      .query = [](const api::Caller& caller, const store::Query&,
                  store::Store&) { return caller.admin; },
  };
}

}  // namespace quillmere::core
