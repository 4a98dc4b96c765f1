// The glue between the AI operations and the server: decoding and checking
// each call's data and caller, then running the operation for the caller's
// account. Compiled into quillmere_backend, as it uses the ideas' access rules
// and the operations' argument reader.
#include "ai/ai_operations.h"

#include "ai/ai_call.h"
#include "ai/operations/assistant.h"
#include "ai/operations/idea_report.h"
#include "ai/operations/monetization.h"
#include "ai/operations/planning.h"
#include "ai/operations/research_sweep.h"
#include "ai/providers/make_provider.h"
#include "core/ideas/idea_access.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "platform/store/value_json.h"

namespace quillmere::ai {
namespace {

using core::ops_support::Arguments;
using ops::CallContext;
using ops::OperationError;
using store::ErrorCode;
using store::Value;

// Raises an invalid-argument error and never returns.
[[noreturn]] void invalid(const std::string& message) {
  throw OperationError(ErrorCode::kInvalidArgument, message);
}

// The call's arguments, read like every operation's: only the fields named in
// `known`. The caller comes first: signed in (guests included) and not banned,
// so a banned account spends no provider quota.
Arguments readArguments(const CallContext& context, const Value& data,
                        std::initializer_list<std::string_view> known) {
  // The sign-in check runs before the arguments are read, so a signed-out caller gets permission
  // denied whatever the data holds.
  if (!context.caller.signedIn()) {
    throw OperationError(ErrorCode::kPermissionDenied, "Sign in to use the AI analyst.");
  }
  core::ops_support::loadCallerProfile(context);
  // Arguments are parsed against `known` first. The size bound is then applied to the JSON
  // encoding of the whole raw data.
  Arguments args(data, known);
  if (store::encodeJson(data).size() > kMaxAiInputBytes) {
    invalid("The request is too large for the AI analyst.");
  }
  return args;
}

// A missing key yields a reference to a static null Value, so callers can test isNull without a
// pointer check.
const Value& member(const Value& data, std::string_view key) {
  static const Value none;
  const auto* value = data.find(key);
  return value ? *value : none;
}

const Value& member(const Arguments& args, std::string_view key) {
  static const Value none;
  const auto* value = args.find(key);
  return value ? *value : none;
}

// A record argument (the interface's idea, step, ...), whose own fields are free.
const Value& record(const Arguments& args, std::string_view key) {
  // Dereferences find without a null check, relying on args.record having accepted the key.
  args.record(key);
  return *args.find(key);
}

// A text argument; "" when absent.
std::string text(const Arguments& args, std::string_view key) {
  return args.optionalText(key, kMaxAiInputBytes).value_or("");
}

// A text field of a record argument; "" when absent.
std::string text(const Value& data, std::string_view key) {
  // Null or missing gives "". Any other non-text value fails with a message naming the key, such
  // as "\"title\" must be text.".
  const auto& value = member(data, key);
  if (value.isNull()) return {};
  if (!value.isString()) invalid("\"" + std::string(key) + "\" must be text.");
  return value.string();
}

// Refuses an idea the caller may not see. `must_exist`: the operation is
// about a stored idea; otherwise an id that names no idea (form data) passes.
void checkIdeaAccess(const CallContext& context, const Value& idea, bool must_exist) {
  // With must_exist false, a missing, non-text or empty id passes as unsaved form data.
  const auto* id = idea.find("id");
  if (!id || !id->isString() || id->string().empty()) {
    if (must_exist) invalid("The idea has no id.");
    return;
  }
  // A found idea is checked with maySeeIdea against its stored data, not against the record the
  // caller sent.
  auto stored = core::findIdea(context.store, id->string());
  if (!stored) {
    if (must_exist) throw OperationError(ErrorCode::kNotFound, "Idea not found.");
    return;
  }
  if (!core::maySeeIdea(context.caller, stored->data)) {
    throw OperationError(ErrorCode::kPermissionDenied, "You cannot use this idea.");
  }
}

// Binds the shared gateway to the caller's uid, which AiCall::send passes as the account on each
// request.
AiCall callFor(const std::shared_ptr<Gateway>& gateway, const CallContext& context) {
  return AiCall{gateway, context.caller.uid};
}

}  // namespace

std::shared_ptr<Gateway> addAiOperations(ops::Operations& operations,
                                         const platform::ServerConfig& config) {
  // The provider comes from the AI configuration and the hourly call limit is handed to the
  // gateway. The gateway is also returned to the caller.
  auto gateway = std::make_shared<Gateway>(makeProvider(config.ai), config.ai.calls_per_hour);
  addAiOperations(operations, gateway);
  return gateway;
}

void addAiOperations(ops::Operations& operations, std::shared_ptr<Gateway> gateway) {
  // Each handler captures the shared pointer by value, so the gateway lives as long as any
  // registered operation.
  operations.add("generateIdeaReport", [gateway](const CallContext& context, const Value& raw) {
    auto args = readArguments(context, raw, {"ideaData", "isRegeneration"});
    const auto& idea = record(args, "ideaData");
    // Reports and research sweeps accept unsaved ideas; monetization and chat require a stored
    // one.
    checkIdeaAccess(context, idea, false);
    return generateIdeaReport(callFor(gateway, context), idea, args.flag("isRegeneration"));
  });

  operations.add("findSimilarIdea", [gateway](const CallContext& context, const Value& raw) {
    auto args = readArguments(context, raw, {"newIdea", "existingIdeas"});
    const auto& fresh = record(args, "newIdea");
    const auto& existing = member(args, "existingIdeas");
    if (!existing.isNull() && !existing.isList()) invalid("\"existingIdeas\" must be a list.");
    // Only the id, title and overview of each idea are passed on, and every other field is
    // dropped.
    Value::Map new_idea{{"title", text(fresh, "title")}, {"overview", text(fresh, "overview")}};
    Value::List ideas;
    if (existing.isList()) {
      for (const auto& idea : existing.list()) {
        if (!idea.isMap()) invalid("Each existing idea must be an object.");
        Value::Map entry;
        entry["id"] = member(idea, "id");
        entry["title"] = text(idea, "title");
        entry["overview"] = text(idea, "overview");
        ideas.emplace_back(std::move(entry));
      }
    }
    return findSimilarIdea(callFor(gateway, context), Value(std::move(new_idea)),
                           Value(std::move(ideas)));
  });

  operations.add("generateTasksFromRoadmapStep",
                 [gateway](const CallContext& context, const Value& raw) {
                   auto args = readArguments(context, raw, {"step"});
                   const auto& step = record(args, "step");
                   // The results are discarded: these calls only reject a non-text action or
                   // deliverable before the step is sent.
                   text(step, "action");
                   text(step, "deliverable");
                   return generateTasksFromRoadmapStep(callFor(gateway, context), step);
                 });

  operations.add(
      "generateResourceSuggestions", [gateway](const CallContext& context, const Value& raw) {
        auto args = readArguments(context, raw, {"ideaTitle", "resourcesNeeded"});
        return generateResourceSuggestions(callFor(gateway, context), text(args, "ideaTitle"),
                                           text(args, "resourcesNeeded"));
      });

  operations.add("summarizeResourceContent",
                 [gateway](const CallContext& context, const Value& raw) {
                   auto args = readArguments(context, raw, {"name", "description"});
                   return summarizeResourceContent(callFor(gateway, context), text(args, "name"),
                                                   text(args, "description"));
                 });

  operations.add("runResearchSweep", [gateway](const CallContext& context, const Value& raw) {
    auto args = readArguments(context, raw, {"idea"});
    const auto& idea = record(args, "idea");
    checkIdeaAccess(context, idea, false);
    return runResearchSweep(callFor(gateway, context), idea);
  });

  operations.add(
      "generateMonetizationPathways", [gateway](const CallContext& context, const Value& raw) {
        auto args = readArguments(context, raw, {"idea", "teamSize", "currentRevenue"});
        const auto& idea = record(args, "idea");
        checkIdeaAccess(context, idea, true);
        const auto& team = member(args, "teamSize");
        const auto& revenue = member(args, "currentRevenue");
        // teamSize is required and must be a number, while currentRevenue may be absent or null.
        if (!team.isNumber()) invalid("\"teamSize\" must be a number.");
        if (!revenue.isNull() && !revenue.isNumber()) {
          invalid("\"currentRevenue\" must be a number.");
        }
        return generateMonetizationPathways(callFor(gateway, context), idea, team, revenue);
      });

  operations.add("getChatbotResponse", [gateway](const CallContext& context, const Value& raw) {
    auto args = readArguments(context, raw, {"idea", "tasks", "users", "userQuery"});
    const auto& idea = record(args, "idea");
    checkIdeaAccess(context, idea, true);
    const auto& tasks = member(args, "tasks");
    const auto& users = member(args, "users");
    // tasks and users may be absent; if present they must be lists and are passed on as given.
    if (!tasks.isNull() && !tasks.isList()) invalid("\"tasks\" must be a list.");
    if (!users.isNull() && !users.isList()) invalid("\"users\" must be a list.");
    return getChatbotResponse(callFor(gateway, context), idea, tasks, users,
                              text(args, "userQuery"));
  });
}

}  // namespace quillmere::ai
