// voteOnIdea and reportIdea: the public votes and flags.
#include "core/ideas/idea_access.h"
#include "core/ideas/idea_common.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"

namespace quillmere::core::ideas {
namespace {

using namespace ops_support;
using store::Value;

// These are the only two kinds oneOf accepts for voteType.
constexpr std::string_view kVoteKinds[] = {"like", "dislike"};

// The result is a copy of the list with every string entry equal to uid removed, while entries
// that are not strings are kept. A missing or non-list field gives an empty list. For example,
// ["a","b","a"] without "a" gives ["b"].
Value::List without(const Value& idea, std::string_view field, std::string_view uid) {
  Value::List out;
  if (const auto* list = idea.find(field); list && list->isList()) {
    for (const auto& entry : list->list()) {
      if (!(entry.isString() && entry.string() == uid)) out.push_back(entry);
    }
  }
  return out;
}

// A caller can only vote as themselves, and the idea is read inside the transaction, so concurrent
// votes each see the latest lists.
Value voteOnIdea(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "userId", "voteType"});
  requireActiveAccount(ctx);
  auto uid = args.id("userId");
  requireSelf(ctx.caller, uid);
  auto kind = args.oneOf("voteType", kVoteKinds);
  auto path = ideaPath(args.id("ideaId"));
  ctx.store.runTransaction([&](store::Transaction& tx) {
    auto idea = tx.get(path);
    if (!idea) throwNotFound("Idea does not exist!");
    requireMaySeeIdea(ctx.caller, idea->data);
    const std::string same = kind == "like" ? "likes" : "dislikes";
    const std::string other = kind == "like" ? "dislikes" : "likes";
    auto same_list = without(idea->data, same, uid);
    std::vector<store::FieldUpdate> updates;
    // A repeated vote is a toggle. For example, if u is already in likes and likes again, u is
    // removed from likes and dislikes stays as it is. If u instead dislikes, u is appended to
    // dislikes and removed from likes, so a user is in at most one list.
    if (listContains(idea->data, same, uid)) {
      updates.emplace_back(same, std::move(same_list));  // withdrawn
    } else {
      same_list.emplace_back(uid);
      updates.emplace_back(same, std::move(same_list));
      updates.emplace_back(other, without(idea->data, other, uid));
    }
    tx.update(path, std::move(updates));
  });
  return Value();
}

// A transaction rather than a read then a write, so two flags at once both count.
Value reportIdea(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "userId"});
  requireActiveAccount(ctx);
  auto uid = args.id("userId");
  requireSelf(ctx.caller, uid);
  auto path = ideaPath(args.id("ideaId"));
  ctx.store.runTransaction([&](store::Transaction& tx) {
    auto idea = tx.get(path);
    if (!idea) throwNotFound("Idea not found.");
    requireMaySeeIdea(ctx.caller, idea->data);
    // An owner reporting their own idea, or a user who already reported it, returns without a
    // write or an error, so each user counts at most once.
    if (isOwner(ctx.caller, idea->data) || listContains(idea->data, "reportedBy", uid)) return;
    const auto* count = idea->data.find("reportCount");
    // A missing or non-number count starts from 0, so the first report stores 1. A stored count of
    // 4 becomes 5.
    std::int64_t next =
        (count && count->isNumber() ? static_cast<std::int64_t>(count->number()) : 0) + 1;
    tx.update(path, {store::FieldUpdate("reportCount", next)},
              {store::FieldTransform::arrayUnion("reportedBy", {uid})});
  });
  return Value();
}

}  // namespace

// Both vote operations are registered under these names.
void addVoteOperations(ops::Operations& ops) {
  ops.add("voteOnIdea", voteOnIdea);
  ops.add("reportIdea", reportIdea);
}

}  // namespace quillmere::core::ideas
