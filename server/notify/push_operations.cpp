/*
 * Registers the four operations that link a person's devices to push delivery. Each checks the
 * caller against userId through ownProfile. Every write goes only to the caller's users document,
 * as a single-update batch. The settings move into one shared object, captured by the two lambdas
 * that need it. public_key is called on every getPushSettings, so its value may change while the
 * server runs.
 */
#include "notify/push_operations.h"

#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "notify/push_subscription.h"
#include "platform/store/value_json.h"

namespace quillmere::notify {
namespace {

using core::ops_support::Arguments;
using core::ops_support::loadCallerProfile;
using core::ops_support::requireSelf;
using core::ops_support::textField;
using core::ops_support::throwInvalid;
using core::ops_support::throwNotFound;
using store::Value;

store::DocumentPath profileOf(std::string_view uid) {
  return store::CollectionPath::parse("users").document(uid);
}

bool systemNotificationsOn(const Value& profile) {
  const auto* flag = profile.find(kSystemNotificationsField);
  // Only an explicit false turns the switch off; a missing or non-boolean field reads as on.
  return !flag || flag->type() != Value::Type::kBool || flag->boolean();
}

// The caller's own existing profile, after the usual checks.
core::ops_support::CallerProfile ownProfile(const ops::CallContext& ctx, std::string_view uid) {
  // The profile is loaded before requireSelf checks the caller, and a missing profile is reported
  // as not found.
  auto me = loadCallerProfile(ctx);
  requireSelf(ctx.caller, uid);
  if (!me.exists) throwNotFound("User profile not found.");
  return me;
}

}  // namespace

void addPushOperations(ops::Operations& ops, PushOperationSettings settings) {
  auto shared = std::make_shared<PushOperationSettings>(std::move(settings));

  ops.add("getPushSettings", [shared](const ops::CallContext& ctx, const Value& data) {
    Arguments args(data, {"userId"});
    auto me = ownProfile(ctx, args.id("userId"));
    return Value(Value::Map{{"publicKey", shared->public_key()},
                            {"enabled", systemNotificationsOn(me.data)},
                            {"subscribed", !textField(me.data, "fcmToken").empty()}});
  });

  ops.add("savePushSubscription", [shared](const ops::CallContext& ctx, const Value& data) {
    Arguments args(data, {"userId", "subscription"});
    auto uid = args.id("userId");
    const auto* raw = args.find("subscription");
    PushSubscription subscription;
    try {
      // Parsing comes first, so a malformed subscription is rejected before any profile read. A
      // missing argument is parsed as an empty Value.
      subscription = parsePushSubscription(raw ? *raw : Value(), shared->allow_loopback_endpoints);
    } catch (const SubscriptionError& error) {
      throwInvalid(error.what());
    }
    ownProfile(ctx, uid);
    store::WriteBatch batch;
    // The profile holds one token, so a new subscription replaces any stored one.
    batch.update(profileOf(uid), {store::FieldUpdate("fcmToken", subscription.toToken())});
    ctx.store.commit(batch);
    return Value();
  });

  // With an endpoint, only that subscription is removed: signing out in one
  // browser leaves the one another device stored since.
  ops.add("removePushSubscription", [](const ops::CallContext& ctx, const Value& data) {
    Arguments args(data, {"userId", "endpoint"});
    auto uid = args.id("userId");
    auto endpoint = args.optionalText("endpoint", kMaxEndpointBytes);
    auto me = ownProfile(ctx, uid);
    auto token = textField(me.data, "fcmToken");
    // With nothing stored, the call succeeds without writing.
    if (token.empty()) return Value();
    if (endpoint) {
      // Loopback is allowed here so the stored token can be compared whatever endpoint it names. A
      // token that does not parse is removed even when an endpoint is given.
      auto stored = subscriptionFromToken(token, true);
      if (stored && stored->endpoint != *endpoint) return Value();
    }
    store::WriteBatch batch;
    batch.update(profileOf(uid), {}, {store::FieldTransform::deleteField("fcmToken")});
    ctx.store.commit(batch);
    return Value();
  });

  ops.add("setSystemNotifications", [](const ops::CallContext& ctx, const Value& data) {
    Arguments args(data, {"userId", "enabled"});
    auto uid = args.id("userId");
    const auto* enabled = args.find("enabled");
    if (!enabled || enabled->type() != Value::Type::kBool) {
      // Any non-boolean value, including the text true, is rejected.
      throwInvalid("\"enabled\" must be true or false.");
    }
    ownProfile(ctx, uid);
    store::WriteBatch batch;
    batch.update(profileOf(uid),
                 {store::FieldUpdate(kSystemNotificationsField, enabled->boolean())});
    ctx.store.commit(batch);
    return Value();
  });
}

}  // namespace quillmere::notify
