/*
 * Default notification writing and the guard used for side effects. writeNotification commits
 * notificationRecord's fields in a one-document batch, and runSideEffect turns a thrown
 * std::exception into a logged warning.
 */
#include "core/ops_support/side_effects.h"

#include <spdlog/spdlog.h>

#include "core/ops_support/iso_time.h"

namespace quillmere::core::ops_support {

std::string writeNotification(const ops::CallContext& ctx, const NotificationRequest& request) {
  store::WriteBatch batch;
  auto path = batch.add(store::CollectionPath::parse("notifications"), notificationRecord(request));
  // The id comes from batch.add, but it is returned only if commit does not throw.
  ctx.store.commit(batch);
  return std::string(path.id());
}

store::Value::Map notificationRecord(const NotificationRequest& request) {
  return store::Value::Map{
      {"userId", request.userId},   {"actorId", request.actorId}, {"type", request.type},
      {"message", request.message}, {"link", request.link},       {"isRead", false},
      {"timestamp", isoNow()},
  };
}

void runSideEffect(std::string_view what, const std::function<void()>& effect) {
  try {
    effect();
  } catch (const std::exception& error) {
    spdlog::warn("{}: {}", what, error.what());
  }
}

}  // namespace quillmere::core::ops_support
