/*
 * Implements the four announcement operations that addAnnouncementOperations registers. Creation
 * validates the arguments, checks for an administrator and commits the announcement on its own. It
 * then reads the users page by page, feeding one notification and, when possible, one push request
 * per recipient into two BatchWriters, and finally commits a city chat entry. Listing reads every
 * announcement, drops the expired ones and sorts the rest. Deleting and pinning each commit a
 * single-write batch after the administrator check.
 */
#include "notify/announcements.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "city/city_chat.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "core/ops_support/iso_time.h"
#include "core/ops_support/side_effects.h"
#include "core/profiles/iso_time.h"
#include "core/vocabulary/vocabulary.h"
#include "notify/push_queue.h"

namespace quillmere::notify {
namespace {

using namespace core::ops_support;
using store::Value;
namespace NT = core::vocab::NotificationType;

constexpr std::size_t kMaxTitle = 200;
constexpr std::size_t kMaxMessage = 5000;
constexpr std::size_t kMaxLink = 2048;
// Users read per query page while fanning out, so memory use depends on this number rather than on
// the city's size.
constexpr std::int64_t kUsersPerRead = 2000;

const auto kAnnouncements = store::CollectionPath::parse("announcements");

// The caller must hold an active account and also have the administrator flag.
void requireAdmin(const ops::CallContext& ctx) {
  requireActiveAccount(ctx);
  if (!ctx.caller.admin) {
    throw ops::OperationError(store::ErrorCode::kPermissionDenied,
                              "Only administrators can manage announcements.");
  }
}

// Calls `visit` with every user document the audience takes, read in pages
// so that a large city is never held in memory at once.
void forEachRecipient(store::Store& store, const std::string& audience,
                      const std::function<void(const store::Document&)>& visit) {
  std::optional<std::string> after;
  while (true) {
    store::Query page{store::CollectionPath::parse("users")};
    page.orderBy("__name__").limitTo(kUsersPerRead);
    if (after) page.startAfter(*after, {});
    auto users = store.query(page);
    for (const auto& user : users) {
      const auto* role = user.data.find("role");
      const auto* anonymous = user.data.find("isAnonymous");
      // Only a boolean true in isAnonymous marks a guest; a missing or non-boolean value does not.
      bool guest = anonymous && anonymous->type() == Value::Type::kBool && anonymous->boolean();
      // "all" takes every non-guest. Any other audience takes users whose role string equals it
      // exactly.
      if (audience == "all" ? !guest : (role && role->isString() && role->string() == audience)) {
        visit(user);
      }
    }
    // A short page is the last one. A page that is exactly full causes one more read, which may
    // come back empty.
    if (users.size() < static_cast<std::size_t>(kUsersPerRead)) return;
    // The next page starts after the last document id, which matches the `__name__` ordering.
    after = std::string(users.back().id());
  }
}

// Writes what is gathered once it reaches the batch size, and at the end.
class BatchWriter {
 public:
  explicit BatchWriter(store::Store& store) : store_(store) {}
  void add(const store::CollectionPath& collection, Value::Map data) {
    batch_.add(collection, std::move(data));
    // For example, 1,203 additions commit 500, then 500, and the last 203 wait for the explicit
    // flush.
    if (++count_ == kAnnouncementBatch) flush();
  }
  void flush() {
    if (count_ == 0) return;
    try {
      store_.commit(batch_);
    } catch (const std::exception& error) {
      // One failed batch loses those notifications only; the others go on.
      spdlog::warn("notify: writing {} announcement notifications failed: {}", count_,
                   error.what());
    }
    // The batch and counter are reset even after a failed commit, so the failed writes are not
    // retried in the next batch.
    batch_ = {};
    count_ = 0;
  }

 private:
  store::Store& store_;
  store::WriteBatch batch_;
  std::size_t count_ = 0;
};

Value createAnnouncement(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"title", "message", "priority", "createdBy", "expiresAt", "isPinned",
                        "targetAudience", "link"});
  auto title = args.text("title", kMaxTitle);
  auto message = args.text("message", kMaxMessage);
  auto priority = args.oneOf("priority", core::vocab::AnnouncementPriority::kAll);
  requireSelf(ctx.caller, args.id("createdBy"));
  auto audience =
      args.optionalOneOf("targetAudience", core::vocab::AnnouncementAudience::kAll).value_or("all");
  auto link = args.optionalText("link", kMaxLink).value_or("/");
  if (link.empty() || link.front() != '/' || link.starts_with("//")) {
    throwInvalid("\"link\" must be a path of this application.");
  }
  std::optional<store::Timestamp> expires;
  if (auto text = args.optionalText("expiresAt", 64)) {
    expires = core::parseIsoText(*text);
    if (!expires) throwInvalid("\"expiresAt\" must be an ISO 8601 date-time.");
  }
  // Arguments are validated before the permission check, so malformed input is reported as invalid
  // even for non-administrators.
  requireAdmin(ctx);

  Value::Map announcement{{"title", title},
                          {"message", message},
                          {"priority", priority},
                          {"createdBy", ctx.caller.uid},
                          {"isPinned", args.flag("isPinned")},
                          {"targetAudience", audience},
                          {"link", link}};
  if (expires) announcement["expiresAt"] = *expires;
  store::WriteBatch first;
  auto path = first.add(kAnnouncements, announcement,
                        {store::FieldTransform::serverTimestamp("createdAt")});
  // The announcement is committed before the fan-out, so it exists even if some notification
  // batches fail. Its id is needed for the chat entry.
  ctx.store.commit(first);
  std::string id(path.id());

  NotificationRequest request{"", ctx.caller.uid, std::string(NT::Announcement),
                              title + ": " + message, link};
  auto notifications = store::CollectionPath::parse("notifications");
  auto pushes = store::CollectionPath::parse("push-notifications");
  BatchWriter notification_writes(ctx.store);
  BatchWriter push_writes(ctx.store);
  auto now = isoNow();
  forEachRecipient(ctx.store, audience, [&](const store::Document& user) {
    request.userId = std::string(user.id());
    notification_writes.add(notifications, notificationRecord(request));
    // A user without an fcmToken field still gets the stored notification but no push request.
    if (!user.data.find("fcmToken")) return;
    auto push =
        preparePushNotification(ctx.store, request.userId, request.type, link, request.message, {});
    // preparePushNotification may give no request, and then this recipient simply has no push.
    if (!push) return;
    (*push)["createdAt"] = now;
    (*push)["status"] = "pending";
    push_writes.add(pushes, std::move(*push));
  });
  // These flushes commit the remainders below the batch size that forEachRecipient left behind.
  notification_writes.flush();
  push_writes.flush();

  store::WriteBatch entry;
  entry.add(store::CollectionPath::parse(city::kCityChat),
            Value::Map{{"userId", "system"},
                       {"text", "📢 **" + title + "**\n\n" + message},
                       {"isAnnouncement", true},
                       {"announcementId", id},
                       {"priority", priority}},
            {store::FieldTransform::serverTimestamp("timestamp")});
  ctx.store.commit(entry);
  return Value(id);
}

// Pinned first, then newest first; expired ones left out.
Value getActiveAnnouncements(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {});
  requireSignedIn(ctx.caller);
  loadCallerProfile(ctx);
  auto all = ctx.store.query(store::Query{kAnnouncements});
  auto now = store::Timestamp::now();
  // Only a timestamp-typed expiresAt at or before now removes an announcement. A missing or
  // differently typed value never expires.
  std::erase_if(all, [&](const store::Document& a) {
    const auto* expires = a.data.find("expiresAt");
    return expires && expires->type() == Value::Type::kTimestamp && expires->timestamp() <= now;
  });
  auto key = [](const store::Document& a) {
    const auto* pinned = a.data.find("isPinned");
    const auto* created = a.data.find("createdAt");
    return std::pair{pinned && pinned->type() == Value::Type::kBool && pinned->boolean(),
                     created && created->type() == Value::Type::kTimestamp ? created->timestamp()
                                                                           : store::Timestamp{}};
  };
  // Sorting by key descending puts pinned ones before unpinned ones, then later createdAt first. A
  // missing createdAt takes the default Timestamp and sorts last within its group, and the stable
  // sort keeps query order for equal keys.
  std::ranges::stable_sort(all, [&](const auto& a, const auto& b) { return key(a) > key(b); });
  Value::List list;
  for (auto& a : all) {
    // Every stored field is returned, with the document id added under "id".
    auto fields = a.data.map();
    fields["id"] = std::string(a.id());
    list.emplace_back(std::move(fields));
  }
  return list;
}

Value deleteAnnouncement(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"announcementId"});
  auto id = args.id("announcementId");
  requireAdmin(ctx);
  store::WriteBatch batch;
  batch.remove(kAnnouncements.document(id));
  ctx.store.commit(batch);
  return Value();
}

Value toggleAnnouncementPin(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"announcementId", "isPinned"});
  auto id = args.id("announcementId");
  bool pinned = args.flag("isPinned");
  requireAdmin(ctx);
  // The existence check turns an unknown id into NotFound; the update itself is a single-field
  // write.
  if (!ctx.store.get(kAnnouncements.document(id))) throwNotFound("Announcement not found.");
  store::WriteBatch batch;
  batch.update(kAnnouncements.document(id), {store::FieldUpdate("isPinned", pinned)});
  ctx.store.commit(batch);
  return Value();
}

}  // namespace

// The operation names are the ones callers use to invoke these handlers.
void addAnnouncementOperations(ops::Operations& ops) {
  ops.add("createAnnouncement", createAnnouncement);
  ops.add("getActiveAnnouncements", getActiveAnnouncements);
  ops.add("deleteAnnouncement", deleteAnnouncement);
  ops.add("toggleAnnouncementPin", toggleAnnouncementPin);
}

}  // namespace quillmere::notify
