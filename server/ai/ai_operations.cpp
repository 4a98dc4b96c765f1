// The glue between the AI operations and the server: decoding and checking
// each call's data and caller, then running the operation for the caller's
// account. Compiled into quillmere_backend, as it uses the ideas' read rule.
#include "ai/ai_operations.h"

#include "ai/ai_call.h"
#include "ai/operations/assistant.h"
#include "ai/operations/idea_report.h"
#include "ai/operations/monetization.h"
#include "ai/operations/planning.h"
#include "ai/operations/research_sweep.h"
#include "ai/providers/make_provider.h"
#include "core/idea_team.h"
#include "core/ops_support/access.h"
#include "core/read_rules.h"
#include "platform/store/value_json.h"

namespace quillmere::ai {
namespace {

using ops::CallContext;
using ops::OperationError;
using store::ErrorCode;
using store::Value;

[[noreturn]] void invalid(const std::string& message) {
  throw OperationError(ErrorCode::kInvalidArgument, message);
}

const Value& requireData(const CallContext& context, const Value& data) {
  if (!context.caller.signedIn()) {
    throw OperationError(ErrorCode::kPermissionDenied, "Sign in to use the AI analyst.");
  }
  // A banned account spends no provider quota.
  core::ops_support::loadCallerProfile(context);
  if (!data.isMap()) invalid("The request data must be an object.");
  if (store::encodeJson(data).size() > kMaxAiInputBytes) {
    invalid("The request is too large for the AI analyst.");
  }
  return data;
}

const Value& member(const Value& data, std::string_view key) {
  static const Value none;
  const auto* value = data.find(key);
  return value ? *value : none;
}

const Value& record(const Value& data, std::string_view key) {
  const auto& value = member(data, key);
  if (!value.isMap()) invalid("\"" + std::string(key) + "\" must be an object.");
  return value;
}

std::string text(const Value& data, std::string_view key) {
  const auto& value = member(data, key);
  if (value.isNull()) return {};
  if (!value.isString()) invalid("\"" + std::string(key) + "\" must be text.");
  return value.string();
}

// Refuses an idea the caller may not read. `must_exist`: the operation is
// about a stored idea; otherwise an id that names no idea (form data) passes.
void checkIdeaAccess(const CallContext& context, const Value& idea, bool must_exist) {
  const auto* id = idea.find("id");
  if (!id || !id->isString() || id->string().empty()) {
    if (must_exist) invalid("The idea has no id.");
    return;
  }
  auto stored = core::findIdea(id->string(), context.store);
  if (!stored) {
    if (must_exist) throw OperationError(ErrorCode::kNotFound, "Idea not found.");
    return;
  }
  if (!core::ideasReadRule().document(context.caller, *stored, context.store)) {
    throw OperationError(ErrorCode::kPermissionDenied, "You cannot use this idea.");
  }
}

AiCall callFor(const std::shared_ptr<Gateway>& gateway, const CallContext& context) {
  return AiCall{gateway, context.caller.uid};
}

}  // namespace

void addAiOperations(ops::Operations& operations, const platform::ServerConfig& config) {
  addAiOperations(operations,
                  std::make_shared<Gateway>(makeProvider(config.ai), config.ai.calls_per_hour));
}

void addAiOperations(ops::Operations& operations, std::shared_ptr<Gateway> gateway) {
  operations.add("generateIdeaReport", [gateway](const CallContext& context, const Value& raw) {
    const auto& data = requireData(context, raw);
    const auto& idea = record(data, "ideaData");
    checkIdeaAccess(context, idea, false);
    const auto& flag = member(data, "isRegeneration");
    if (!flag.isNull() && flag.type() != Value::Type::kBool) {
      invalid("\"isRegeneration\" must be true or false.");
    }
    return generateIdeaReport(callFor(gateway, context), idea, flag == Value(true));
  });

  operations.add("findSimilarIdea", [gateway](const CallContext& context, const Value& raw) {
    const auto& data = requireData(context, raw);
    const auto& fresh = record(data, "newIdea");
    const auto& existing = member(data, "existingIdeas");
    if (!existing.isNull() && !existing.isList()) invalid("\"existingIdeas\" must be a list.");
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
                   const auto& data = requireData(context, raw);
                   const auto& step = record(data, "step");
                   text(step, "action");
                   text(step, "deliverable");
                   return generateTasksFromRoadmapStep(callFor(gateway, context), step);
                 });

  operations.add(
      "generateResourceSuggestions", [gateway](const CallContext& context, const Value& raw) {
        const auto& data = requireData(context, raw);
        return generateResourceSuggestions(callFor(gateway, context), text(data, "ideaTitle"),
                                           text(data, "resourcesNeeded"));
      });

  operations.add("summarizeResourceContent",
                 [gateway](const CallContext& context, const Value& raw) {
                   const auto& data = requireData(context, raw);
                   return summarizeResourceContent(callFor(gateway, context), text(data, "name"),
                                                   text(data, "description"));
                 });

  operations.add("runResearchSweep", [gateway](const CallContext& context, const Value& raw) {
    const auto& data = requireData(context, raw);
    const auto& idea = record(data, "idea");
    checkIdeaAccess(context, idea, false);
    return runResearchSweep(callFor(gateway, context), idea);
  });

  operations.add(
      "generateMonetizationPathways", [gateway](const CallContext& context, const Value& raw) {
        const auto& data = requireData(context, raw);
        const auto& idea = record(data, "idea");
        checkIdeaAccess(context, idea, true);
        const auto& team = member(data, "teamSize");
        const auto& revenue = member(data, "currentRevenue");
        if (!team.isNumber()) invalid("\"teamSize\" must be a number.");
        if (!revenue.isNull() && !revenue.isNumber()) {
          invalid("\"currentRevenue\" must be a number.");
        }
        return generateMonetizationPathways(callFor(gateway, context), idea, team, revenue);
      });

  operations.add("getChatbotResponse", [gateway](const CallContext& context, const Value& raw) {
    const auto& data = requireData(context, raw);
    const auto& idea = record(data, "idea");
    checkIdeaAccess(context, idea, true);
    const auto& tasks = member(data, "tasks");
    const auto& users = member(data, "users");
    if (!tasks.isNull() && !tasks.isList()) invalid("\"tasks\" must be a list.");
    if (!users.isNull() && !users.isList()) invalid("\"users\" must be a list.");
    return getChatbotResponse(callFor(gateway, context), idea, tasks, users,
                              text(data, "userQuery"));
  });
}

}  // namespace quillmere::ai
