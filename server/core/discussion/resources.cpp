// The idea's resource library (ideas/{id}/resources).
#include <algorithm>
#include <string>
#include <vector>

#include "core/discussion/discussion_operations.h"
#include "core/ideas/idea_access.h"
#include "core/ideas/idea_common.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "core/ops_support/stored_address.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::core::discussion {
namespace {

using namespace ops_support;
using store::Value;

// Length cap for "name" and for the five detail fields (price, rating, availability, deliveryTime,
// marketplace). The caps below serve url, description and imageUrl in turn.
constexpr std::size_t kMaxShortText = 500;
constexpr std::size_t kMaxUrl = 4096;
constexpr std::size_t kMaxDescription = 10'000;
constexpr std::size_t kMaxImageUrl = 512 * 1024;
// The only values "source" may take. Any other value is refused by optionalOneOf.
constexpr std::string_view kSources[] = {"ai", "user"};
// One bulk delete removes at most this many resources (one store write).
constexpr std::size_t kMaxBulkDelete = 500;

// The library fields a caller may set, checked; null fields are left out.
Value::Map checkedResourceFields(const Value& given, bool creating) {
  // The listed keys are the ones this function reads. Whether a field may be given depends on
  // `creating`.
  Arguments args(
      given, {"name", "url", "description", "category", "source", "price", "rating", "availability",
              "deliveryTime", "marketplace", "imageUrl", "addedBy", "upvotes", "ideaId"});
  // On update these three fields are refused whenever present. They are set only by addResource,
  // which overwrites them.
  if (!creating) {
    for (std::string_view fixed : {"addedBy", "upvotes", "ideaId"}) {
      if (args.has(fixed)) throwInvalid("\"" + std::string(fixed) + "\" cannot be changed.");
    }
  }
  Value::Map fields;
  // Drops absent optionals, so a field the caller left out is not written. On update that leaves
  // the stored value as it is.
  auto put = [&](std::string_view name, std::optional<std::string> value) {
    if (value) fields[std::string(name)] = std::move(*value);
  };
  // On create, name and url are read unconditionally. On update they are checked only when the
  // caller sends them.
  if (creating || args.has("name")) fields["name"] = args.text("name", kMaxShortText);
  if (creating || args.has("url")) fields["url"] = args.text("url", kMaxUrl);
  put("description", args.optionalText("description", kMaxDescription));
  put("category", args.optionalOneOf("category", vocab::ResourceCategory::kAll));
  put("source", args.optionalOneOf("source", kSources));
  for (std::string_view detail :
       {"price", "rating", "availability", "deliveryTime", "marketplace"}) {
    put(detail, args.optionalText(detail, kMaxShortText));
  }
  put("imageUrl", args.optionalText("imageUrl", kMaxImageUrl));
  // Runs on the map built so far. That covers a url given on create and a url changed on update,
  // after its length check has passed.
  if (auto url = fields.find("url"); url != fields.end()) {
    requireStorableAddress(url->second.string(), AddressUse::kLink, "url");
  }
  if (auto image = fields.find("imageUrl"); image != fields.end()) {
    requireStorableAddress(image->second.string(), AddressUse::kImage, "imageUrl");
  }
  // The fields kept only on create. A given addedBy is checked against the caller by addResource.
  // Upvotes are accepted only as an empty list: [] passes, while ["u1"] or any non-list throws.
  if (creating) {
    if (auto added_by = args.optionalId("addedBy")) fields["addedBy"] = *added_by;
    if (const auto* upvotes = args.find("upvotes");
        upvotes && !(upvotes->isList() && upvotes->list().empty())) {
      throwInvalid("A new resource starts without upvotes.");
    }
    if (auto idea_id = args.optionalId("ideaId")) fields["ideaId"] = *idea_id;
  }
  return fields;
}

// Resources live in a "resources" collection under the idea's own document. An id is therefore
// looked up only within one idea.
store::CollectionPath resourcesOf(std::string_view idea_id) {
  return ideas::ideaPath(idea_id).collection("resources");
}

// Team members who are neither owner nor editor do not pass. They may still change what they
// added, through requireCanChange.
bool canEditLibrary(const api::Caller& caller, const Value& idea) {
  return caller.admin || isOwner(caller, idea) || isEditor(caller, idea);
}

struct LoadedResource {
  store::Document idea;
  store::Document resource;
};

// The idea is loaded first, so a missing idea reports "Idea not found." before the resource is
// looked up. The resource is read from that idea's collection, so an id belonging to another idea
// is not found.
LoadedResource loadResource(const ops::CallContext& ctx, const Arguments& args) {
  auto idea_id = args.id("ideaId");
  auto resource_id = args.id("resourceId");
  auto idea = loadIdea(ctx.store, idea_id, "Idea not found.");
  auto resource = ctx.store.get(resourcesOf(idea_id).document(resource_id));
  if (!resource) throwNotFound("Resource not found.");
  return {std::move(idea), std::move(*resource)};
}

// Editors, or the resource's adder while on the team.
void requireCanChange(const ops::CallContext& ctx, const LoadedResource& loaded) {
  // The adder's right needs both a matching addedBy and current team membership. An adder who has
  // left the team loses it.
  if (canEditLibrary(ctx.caller, loaded.idea.data)) return;
  if (textField(loaded.resource.data, "addedBy") == ctx.caller.uid &&
      isTeamMember(ctx.caller, loaded.idea.data)) {
    return;
  }
  throwDenied("Only the Idea Contributor, an editor or the resource's adder can change it.");
}

// Checks run from cheapest to dearest: shape and encoded size of the input, field rules, the
// caller's account, and only then the idea read and the permission check.
Value addResource(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "resource"});
  auto idea_id = args.id("ideaId");
  const auto* given = args.find("resource");
  if (!given || !given->isMap()) throwInvalid("\"resource\" is required.");
  requireEncodedSize(*given, "resource");
  auto fields = checkedResourceFields(*given, true);
  requireActiveAccount(ctx);
  auto idea = loadIdea(ctx.store, idea_id, "Idea not found.");
  if (!canEditLibrary(ctx.caller, idea.data)) {
    throwDenied("Only the Idea Contributor or an editor can add resources.");
  }
  // A given addedBy must be the caller. It is then overwritten anyway, upvotes start empty, and
  // ideaId is forced to the idea in the path, whatever the input held.
  if (auto added_by = fields.find("addedBy"); added_by != fields.end()) {
    requireSelf(ctx.caller, added_by->second.string());
  }
  fields["addedBy"] = ctx.caller.uid;
  fields["upvotes"] = Value::List{};
  fields["ideaId"] = idea_id;
  store::WriteBatch batch;
  // batch.add picks the new document id. createdAt is set by the store's server timestamp, and the
  // new id is returned as a string.
  auto path = batch.add(resourcesOf(idea_id), fields,
                        {store::FieldTransform::serverTimestamp("createdAt")});
  ctx.store.commit(batch);
  return std::string(path.id());
}

// Update: the fields are checked with creating=false. The permission check comes before the
// empty-fields return, so even an empty update fails for a caller who may not change the resource.
Value updateResource(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "resourceId", "fields"});
  const auto* given = args.find("fields");
  if (!given || !given->isMap()) throwInvalid("\"fields\" is required.");
  requireEncodedSize(*given, "fields");
  auto fields = checkedResourceFields(*given, false);
  requireActiveAccount(ctx);
  auto loaded = loadResource(ctx, args);
  requireCanChange(ctx, loaded);
  if (fields.empty()) return Value();
  std::vector<store::FieldUpdate> updates;
  // Each name becomes a single-segment path, so it updates a top-level field of the resource.
  for (auto& [name, value] : fields) updates.emplace_back(store::FieldPath({name}), value);
  store::WriteBatch batch;
  batch.update(loaded.resource.path, std::move(updates));
  ctx.store.commit(batch);
  return Value();
}

// Unlike the bulk delete, a missing resource here is a not-found error.
Value deleteResource(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "resourceId"});
  requireActiveAccount(ctx);
  auto loaded = loadResource(ctx, args);
  requireCanChange(ctx, loaded);
  store::WriteBatch batch;
  batch.remove(loaded.resource.path);
  ctx.store.commit(batch);
  return Value();
}

// All named resources or none: every one the caller may not change refuses the
// whole call before anything is written. Ids named twice count once; resources
// already gone (deleted meanwhile by someone else) are skipped.
Value deleteResources(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "resourceIds"});
  auto idea_id = args.id("ideaId");
  const auto* given = args.find("resourceIds");
  if (!given || !given->isList()) throwInvalid("\"resourceIds\" must be a list.");
  // The limit applies to the list as sent, before duplicates are dropped. For example, 501 copies
  // of one id are refused.
  if (given->list().size() > kMaxBulkDelete) {
    throwInvalid("At most " + std::to_string(kMaxBulkDelete) +
                 " resources can be deleted at once.");
  }
  std::vector<std::string> ids;
  for (const auto& entry : given->list()) {
    if (!entry.isString()) throwInvalid("\"resourceIds\" must hold resource ids.");
    requireValidId(entry.string(), "resourceIds");
    if (std::ranges::find(ids, entry.string()) == ids.end()) ids.push_back(entry.string());
  }
  requireActiveAccount(ctx);
  auto idea = loadIdea(ctx.store, idea_id, "Idea not found.");
  store::WriteBatch batch;
  // Counts only resources found and deleted. For example, ids ["a","a","b"] with "b" already gone
  // return 1.
  double removed = 0;
  for (const auto& id : ids) {
    auto resource = ctx.store.get(resourcesOf(idea_id).document(id));
    if (!resource) continue;
    requireCanChange(ctx, LoadedResource{idea, *resource});
    batch.remove(resource->path);
    ++removed;
  }
  // With nothing found (an empty list, or every id gone) no write happens and 0 is returned.
  if (removed > 0) ctx.store.commit(batch);
  return removed;
}

// userId must be the caller, so a caller can only toggle their own upvote.
Value toggleResourceUpvote(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "resourceId", "userId"});
  requireSelf(ctx.caller, args.id("userId"));
  requireActiveAccount(ctx);
  auto idea = loadIdea(ctx.store, args.id("ideaId"), "Idea not found.");
  if (!mayReadResourceLibrary(ctx.caller, idea.data)) {
    throwDenied("Only those who can see this idea's resource library can upvote its resources.");
  }
  // A missing resource returns null without error.
  auto resource = ctx.store.get(resourcesOf(idea.id()).document(args.id("resourceId")));
  if (!resource) return Value();
  // Whether to add or remove is decided from the upvotes just read. If the caller is listed they
  // are removed, otherwise added. arrayUnion adds nothing when the uid is already there.
  Value uid(ctx.caller.uid);
  store::WriteBatch batch;
  batch.update(resource->path, {},
               {listContains(resource->data, "upvotes", ctx.caller.uid)
                    ? store::FieldTransform::arrayRemove("upvotes", {uid})
                    : store::FieldTransform::arrayUnion("upvotes", {uid})});
  ctx.store.commit(batch);
  return Value();
}

}  // namespace

// Registers the five library operations under these names.
void addResourceOperations(ops::Operations& ops) {
  ops.add("addResource", addResource);
  ops.add("updateResource", updateResource);
  ops.add("deleteResource", deleteResource);
  ops.add("deleteResources", deleteResources);
  ops.add("toggleResourceUpvote", toggleResourceUpvote);
}

}  // namespace quillmere::core::discussion
