// The monetization hub's writes to an idea's `financials` record: votes on
// monetization models, discussion comments, revenue and cost lines, and the
// recommended models. Each one reads the stored record and changes only its
// own part inside one transaction, so two members saving at the same moment
// both keep their vote, comment or line (a whole-record rewrite from the
// interface would let the later save drop the earlier one).
//
// Who: anyone who may see the idea votes and comments; the team (owner and
// executors) changes the money lines and the models.
#include <sodium.h>

#include <array>
#include <cmath>
#include <cstdio>

#include "core/ideas/idea_access.h"
#include "core/ideas/idea_common.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "core/ops_support/iso_time.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::core::ideas {
namespace {

using namespace ops_support;
using store::Value;

// The only values a vote may take; the same value sent twice withdraws the vote.
constexpr std::string_view kVotes[] = {"upvote", "downvote"};
constexpr std::string_view kRevenueCategories[] = {"recurring", "subscription", "one-time",
                                                   "commission"};
constexpr std::string_view kCostTypes[] = {"fixed", "variable"};
constexpr std::string_view kCostCategories[] = {"R&D",   "Marketing", "Operations", "Infrastructure",
                                                "Legal", "Other"};

// This cap applies to each upsert or remove list in one call, and again to each stored list after
// the change.
constexpr std::size_t kMaxLines = 5000;   // revenue or cost lines in one record
constexpr std::size_t kMaxModels = 50;    // recommended models
constexpr std::size_t kMaxComments = 2000;
constexpr std::size_t kMaxCommentBytes = 5000;
constexpr std::size_t kMaxNameBytes = 200;
constexpr std::size_t kMaxDescriptionBytes = 2000;
constexpr std::size_t kMaxModelsBytes = 256 * 1024;
// Amounts beyond plus or minus 1e12 are refused, as are NaN and infinities.
constexpr double kMaxAmount = 1e12;

// A random version-4 UUID, the id form the interface gives its own records.
std::string uuid4() {
  std::array<unsigned char, 16> b{};
  // The 16 bytes come from libsodium's random generator.
  randombytes_buf(b.data(), b.size());
  // Sets the version nibble to 4 and the top variant bits to 10, as the version-4 UUID layout
  // requires.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < b.size(); ++i) {
    // A dash before bytes 4, 6, 8 and 10 gives the 8-4-4-4-12 grouping: 32 hex digits plus 4
    // dashes make 36 characters.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", b[i]);
    out += hex;
  }
  return out;
}

// The stored record, or a new one.
Value::Map financialsOf(const Value& idea) {
  // A stored value that is not a map is treated as missing. The caller then gets a fresh record
  // with an empty plan and empty lists.
  if (const auto* stored = idea.find("financials"); stored && stored->isMap()) return stored->map();
  return Value::Map{{"monetizationPlan", ""},
                    {"revenueStreams", Value::List{}},
                    {"costStructure", Value::List{}}};
}

// Returns a copy, and a missing or non-list field reads as empty. Callers can therefore change the
// result and write it back without checks.
Value::List listOf(const Value::Map& record, std::string_view field) {
  auto found = record.find(field);
  return found != record.end() && found->second.isList() ? found->second.list() : Value::List{};
}

// A missing or non-numeric amount counts as zero in the revenue sums.
double amountOf(const Value& line) {
  const auto* amount = line.find("amount");
  return amount && amount->isNumber() ? amount->number() : 0.0;
}

// Runs `change` on the idea's financials inside a transaction after `allow`
// has checked the caller against the stored idea; stamps the record and
// stores it whole, and returns it.
template <typename Allow, typename Change>
Value::Map changeFinancials(const ops::CallContext& ctx, std::string_view idea_id, Allow allow,
                            Change change) {
  auto path = ideaPath(idea_id);
  Value::Map result;
  // The idea is read inside the transaction, so concurrent calls do not lose each other's parts: a
  // conflicting write makes the store rerun this lambda against the new record.
  ctx.store.runTransaction([&](store::Transaction& tx) {
    auto idea = tx.get(path);
    if (!idea) throwNotFound("Idea not found.");
    // allow runs on the fresh read, so a caller who has lost access since an earlier read is
    // refused here.
    allow(idea->data);
    auto record = financialsOf(idea->data);
    change(record);
    // Both stamps are rewritten on every change, whichever part changed.
    record["lastUpdated"] = isoNow();
    record["updatedBy"] = ctx.caller.uid;
    // The size is checked after the change. A change that grows the record past the limit throws
    // inside the transaction, and nothing is written.
    requireEncodedSize(Value(record), "financials");
    // Only the financials field of the idea document is replaced; the idea's other fields are left
    // as stored.
    tx.update(path, {store::FieldUpdate(store::FieldPath({"financials"}), record)});
    // result is set inside the lambda, so if the transaction reruns, the record from the last run
    // is what the caller receives.
    result = std::move(record);
  });
  return result;
}

// ---- votes -----------------------------------------------------------------

Value voteOnMonetizationModel(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "userId", "modelId", "vote"});
  auto idea_id = args.id("ideaId");
  auto uid = args.id("userId");
  auto model_id = args.text("modelId", kMaxNameBytes);
  auto vote = args.oneOf("vote", kVotes);
  requireActiveAccount(ctx);
  // userId must be the caller; the vote is stored under that id.
  requireSelf(ctx.caller, uid);
  auto record = changeFinancials(
      ctx, idea_id, [&](const Value& idea) { requireMaySeeIdea(ctx.caller, idea); },
      [&](Value::Map& financials) {
        // A vote is accepted only for a model id that is currently in recommendedModels. Once
        // saveMonetizationModels drops a model, new votes on it fail with failed-precondition.
        bool listed = false;
        for (const auto& model : listOf(financials, "recommendedModels")) {
          if (textField(model, "id") == model_id) listed = true;
        }
        if (!listed) {
          throw ops::OperationError(store::ErrorCode::kFailedPrecondition,
                                    "This monetization pathway is no longer listed.");
        }
        Value::List votes;
        bool found = false;
        // Rebuilds the list, keeping every entry of other users or other models. For the caller's
        // entry on this model: the same vote removes it, a different vote replaces it in place,
        // and no entry adds one at the end. Upvote then upvote leaves no entry; upvote then
        // downvote leaves one downvote with the first createdAt.
        for (auto& entry : listOf(financials, "modelVotes")) {
          if (textField(entry, "userId") != uid || textField(entry, "modelId") != model_id) {
            votes.push_back(std::move(entry));
            continue;
          }
          found = true;
          if (textField(entry, "vote") == vote) continue;  // the same vote again withdraws it
          auto changed = entry.map();
          changed["vote"] = vote;  // its createdAt stays
          votes.emplace_back(std::move(changed));
        }
        if (!found) {
          votes.emplace_back(Value::Map{
              {"userId", uid}, {"modelId", model_id}, {"vote", vote}, {"createdAt", isoNow()}});
        }
        financials["modelVotes"] = std::move(votes);
      });
  // Returns only the updated vote list, not the whole financials record.
  return record["modelVotes"];
}

// ---- comments --------------------------------------------------------------

std::string trimmed(std::string_view text) {
  // Only spaces, tabs, carriage returns and newlines are stripped; text made of nothing else
  // becomes empty.
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

Value addFinancialsComment(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "userId", "content", "section"});
  auto idea_id = args.id("ideaId");
  auto uid = args.id("userId");
  // The 5000-byte cap applies to the text before trimming. Text made only of whitespace trims to
  // empty and is refused just below.
  auto content = trimmed(args.text("content", kMaxCommentBytes));
  if (content.empty()) throwInvalid("\"content\" is required.");
  // section defaults to "pathways" and must otherwise pass as an id.
  auto section = args.optionalId("section").value_or("pathways");
  requireSelf(ctx.caller, uid);
  auto me = requireActiveAccount(ctx);
  // An account restricted from commenting is refused before the idea is read.
  requireNotRestricted(me, vocab::UserRestriction::Comment);

  // The author is shown as their profile says, not as the call claims.
  Value::Map comment{{"id", uuid4()},
                     {"userId", uid},
                     {"userName", me.displayName()},
                     {"userAvatarUrl", textField(me.data, "avatarUrl")},
                     {"content", content},
                     {"createdAt", isoNow()},
                     {"section", section}};
  // The comment, its id and its createdAt are built once, outside the transaction. A rerun
  // therefore appends the same comment with the same id.
  changeFinancials(
      ctx, idea_id, [&](const Value& idea) { requireMaySeeIdea(ctx.caller, idea); },
      [&](Value::Map& financials) {
        auto comments = listOf(financials, "comments");
        // At 2000 comments the discussion refuses new ones with resource-exhausted; no existing
        // comment is dropped to make room.
        if (comments.size() >= kMaxComments) {
          throw ops::OperationError(store::ErrorCode::kResourceExhausted,
                                    "This discussion is full.");
        }
        comments.emplace_back(comment);
        financials["comments"] = std::move(comments);
      });
  return comment;
}

// ---- revenue and cost lines ------------------------------------------------

struct LineRules {
  // Used in error messages and in the id label passed to requireValidId.
  std::string_view what;  // "revenue stream" or "cost item"
  bool is_cost;
};

std::string fieldText(const Value::Map& line, std::string_view field, std::size_t max,
                      std::string_view what) {
  auto found = line.find(field);
  // A missing or null field reads as empty text. A present value that is not text, or is over max
  // bytes, throws with the line kind and field in the message.
  if (found == line.end() || found->second.isNull()) return {};
  if (!found->second.isString()) throwInvalid("A " + std::string(what) + "'s \"" +
                                              std::string(field) + "\" must be a text.");
  if (found->second.string().size() > max) {
    throwInvalid("A " + std::string(what) + "'s \"" + std::string(field) + "\" is too long.");
  }
  return found->second.string();
}

std::string fieldChoice(const Value::Map& line, std::string_view field,
                        std::span<const std::string_view> values, std::string_view fallback,
                        std::string_view what) {
  // A choice is read as text of at most 40 bytes. Missing, null or empty text gets the fallback
  // instead of an error.
  auto text = fieldText(line, field, 40, what);
  if (text.empty()) return std::string(fallback);
  if (!vocab::isOneOf(values, text)) {
    throwInvalid("A " + std::string(what) + " has an unknown \"" + std::string(field) + "\".");
  }
  return text;
}

// One line as the interface sends it, checked and in its stored form.
Value::Map checkedLine(const Value& given, const LineRules& rules) {
  const std::string what(rules.what);
  if (!given.isMap()) throwInvalid("Each " + what + " must be a record.");
  const auto& line = given.map();
  // A key outside the allowed set refuses the whole line. Revenue lines may carry description;
  // cost lines may carry type and recurring instead.
  for (const auto& [name, value] : line) {
    static constexpr std::string_view kRevenueFields[] = {"id",     "name", "description",
                                                          "amount", "date", "category"};
    static constexpr std::string_view kCostFields[] = {"id",   "name",     "type",     "amount",
                                                       "date", "category", "recurring"};
    auto known = rules.is_cost ? std::span<const std::string_view>(kCostFields)
                               : std::span<const std::string_view>(kRevenueFields);
    if (!vocab::isOneOf(known, name)) {
      throwInvalid("Unknown " + what + " field \"" + name + "\".");
    }
  }
  auto id = fieldText(line, "id", 128, what);
  // A missing id reads as empty text and is still passed to requireValidId.
  requireValidId(id, what + " id");
  double amount = 0;
  // A missing or null amount stores 0.
  if (auto found = line.find("amount"); found != line.end() && !found->second.isNull()) {
    if (!found->second.isNumber() || !std::isfinite(found->second.number()) ||
        std::fabs(found->second.number()) > kMaxAmount) {
      throwInvalid("A " + what + "'s amount must be a number.");
    }
    amount = found->second.number();
  }
  auto date = fieldText(line, "date", 40, what);
  Value::Map out{{"id", id},
                 {"name", fieldText(line, "name", kMaxNameBytes, what)},
                 {"amount", amount},
                 {"date", date.empty() ? isoNow() : date}};
  if (!rules.is_cost) {
    out["description"] = fieldText(line, "description", kMaxDescriptionBytes, what);
    // Revenue category falls back to "recurring", so such a line counts toward MRR.
    out["category"] = fieldChoice(line, "category", kRevenueCategories, "recurring", what);
    return out;
  }
  // Cost type falls back to "fixed" and category to "Operations".
  out["type"] = fieldChoice(line, "type", kCostTypes, "fixed", what);
  out["category"] = fieldChoice(line, "category", kCostCategories, "Operations", what);
  auto recurring = line.find("recurring");
  bool is_recurring = true;  // anything but an explicit false
  if (recurring != line.end() && !recurring->second.isNull()) {
    if (recurring->second.type() != Value::Type::kBool) {
      throwInvalid("A cost item's \"recurring\" must be true or false.");
    }
    is_recurring = recurring->second.boolean();
  }
  out["recurring"] = is_recurring;
  return out;
}

// The changes to one list: lines to add or replace (matched by id) and ids to remove.
struct LineChanges {
  std::vector<Value::Map> upsert;
  std::vector<std::string> remove;
};

// With no record under field, that list is left unchanged. upsert and remove may each be null or
// absent. All upserted lines are fully checked here, before the transaction starts.
LineChanges lineChanges(const Arguments& args, std::string_view field, const LineRules& rules) {
  LineChanges changes;
  const auto* given = args.optionalRecord(field);
  if (!given) return changes;
  for (const auto& [name, value] : *given) {
    if (name != "upsert" && name != "remove") {
      throwInvalid("\"" + std::string(field) + "\" takes only \"upsert\" and \"remove\".");
    }
    if (value.isNull()) continue;
    // Each list in one call is capped at kMaxLines entries.
    if (!value.isList() || value.list().size() > kMaxLines) {
      throwInvalid("\"" + std::string(field) + "." + name + "\" must be a list of at most " +
                   std::to_string(kMaxLines) + " entries.");
    }
    for (const auto& entry : value.list()) {
      if (name == "upsert") {
        changes.upsert.push_back(checkedLine(entry, rules));
      } else {
        if (!entry.isString()) throwInvalid("Removed lines are named by their ids.");
        requireValidId(entry.string(), std::string(rules.what) + " id");
        changes.remove.push_back(entry.string());
      }
    }
  }
  return changes;
}

// Upserts run first, in the order given, each replacing the line with the same id in place or else
// appending. Every line whose id is in remove is dropped afterwards, so an id both upserted and
// removed ends up removed. When two upserts share an id, the second wins.
Value::List applied(Value::List lines, const LineChanges& changes) {
  for (const auto& line : changes.upsert) {
    const auto& id = line.at("id").string();
    auto same = std::ranges::find_if(lines, [&](const Value& v) { return textField(v, "id") == id; });
    if (same != lines.end()) {
      *same = line;
    } else {
      lines.emplace_back(line);
    }
  }
  std::erase_if(lines, [&](const Value& v) {
    return std::ranges::find(changes.remove, textField(v, "id")) != changes.remove.end();
  });
  // Only the final count is capped, so removals in the same call make room for upserts.
  if (lines.size() > kMaxLines) {
    throwInvalid("At most " + std::to_string(kMaxLines) + " lines may be kept.");
  }
  return lines;
}

// MRR is the sum of the recurring and subscription revenue; ARR twelve times it.
void refreshRecurringRevenue(Value::Map& financials) {
  // Recurring 100, subscription 50 and one-time 500 give MRR 150 and ARR 1800.
  double mrr = 0;
  for (const auto& stream : listOf(financials, "revenueStreams")) {
    auto category = textField(stream, "category");
    if (category == "recurring" || category == "subscription") mrr += amountOf(stream);
  }
  financials["currentMRR"] = mrr;
  financials["currentARR"] = mrr * 12;
}

Value saveFinanceEntries(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "revenueStreams", "costStructure"});
  auto idea_id = args.id("ideaId");
  auto revenue = lineChanges(args, "revenueStreams", {"revenue stream", false});
  auto costs = lineChanges(args, "costStructure", {"cost item", true});
  requireActiveAccount(ctx);
  auto record = changeFinancials(
      ctx, idea_id, [&](const Value& idea) { requireMember(ctx.caller, idea); },
      [&](Value::Map& financials) {
        // Both lists are rewritten and the revenue totals recomputed on every save, even when only
        // one list or neither changed.
        financials["revenueStreams"] = applied(listOf(financials, "revenueStreams"), revenue);
        financials["costStructure"] = applied(listOf(financials, "costStructure"), costs);
        refreshRecurringRevenue(financials);
      });
  return record;
}

// ---- recommended models ----------------------------------------------------

Value saveMonetizationModels(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "models"});
  auto idea_id = args.id("ideaId");
  const auto* models = args.find("models");
  // An absent, non-list or over-long models argument is refused before the caller's account is
  // checked.
  if (!models || !models->isList() || models->list().size() > kMaxModels) {
    throwInvalid("\"models\" must be a list of at most " + std::to_string(kMaxModels) +
                 " models.");
  }
  for (const auto& model : models->list()) {
    // Each model needs only a non-empty id; the rest of its content is stored as given.
    if (!model.isMap() || textField(model, "id").empty()) {
      throwInvalid("Each model must be a record with an \"id\".");
    }
  }
  // The whole list is capped at 256 KiB when encoded.
  requireEncodedSize(*models, "models", kMaxModelsBytes);
  requireActiveAccount(ctx);
  changeFinancials(
      ctx, idea_id, [&](const Value& idea) { requireMember(ctx.caller, idea); },
      [&](Value::Map& financials) { financials["recommendedModels"] = *models; });
  return Value();
}

}  // namespace

// Registers the four operations under the names the interface calls.
void addFinancialsOperations(ops::Operations& ops) {
  ops.add("voteOnMonetizationModel", voteOnMonetizationModel);
  ops.add("addFinancialsComment", addFinancialsComment);
  ops.add("saveFinanceEntries", saveFinanceEntries);
  ops.add("saveMonetizationModels", saveMonetizationModels);
}

}  // namespace quillmere::core::ideas
