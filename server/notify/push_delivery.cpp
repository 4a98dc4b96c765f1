/*
 * Sends queued push requests and records each result in the store. deliverDue() works in three
 * steps. claimDue() marks due documents "sending" with this server's id and a lease, inside one
 * transaction. deliver() encrypts and posts each message without touching the store. finish()
 * writes the outcome in a second transaction, but only while the claim is still this server's. A
 * retry keeps the document "sending" with an empty claimedBy and a lease ending at the retry time,
 * so a later claimDue() finds it among the expired leases. PushWorker calls deliverDue() from its
 * own thread, woken by new request documents or by its interval.
 */
#include "notify/push_delivery.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "core/ops_support/iso_time.h"
#include "notify/push_http.h"
#include "notify/push_subscription.h"
#include "notify/vapid.h"
#include "platform/auth/secrets.h"
#include "platform/store/value_json.h"

namespace quillmere::notify {
namespace {

using store::FieldUpdate;
using store::FilterOp;
using store::Value;

// Parsed once on first use, then shared by every query and by the worker's change filter.
const store::CollectionPath& requests() {
  static const auto path = store::CollectionPath::parse(kPushRequests);
  return path;
}

// Wall-clock milliseconds since the epoch: the unit stored in leaseUntil and compared against it
// in claimDue().
std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Gives an empty string when the field is missing or not text, so callers can compare without
// checking presence.
std::string textOf(const Value& data, std::string_view field) {
  const auto* value = data.find(field);
  return value && value->isString() ? value->string() : std::string();
}

// A missing or non-integer field counts as 0, so a request never attempted gets attempts 1 in
// claimDue().
std::int64_t integerOf(const Value& data, std::string_view field) {
  const auto* value = data.find(field);
  return value && value->type() == Value::Type::kInt ? value->integer() : 0;
}

// The message the background worker reads: the notification part and the
// request's data (texts only, as push data parts carry).
std::string messageOf(const Value& request) {
  // Template fields missing from the request become empty strings rather than being left out.
  Value::Map notification;
  for (const char* field : {"title", "body", "icon", "badge", "tag"}) {
    notification[field] = textOf(request, field);
  }
  Value::Map data;
  if (const auto* fields = request.find("data"); fields && fields->isMap()) {
    for (const auto& [name, value] : fields->map()) {
      // Non-text values are JSON-encoded, so a data entry count: 3 arrives as the text 3.
      data[name] = value.isString() ? value.string() : store::encodeJson(value);
    }
  }
  return store::encodeJson(
      Value::Map{{"notification", std::move(notification)}, {"data", std::move(data)}});
}

// At most a short line of the push service's answer goes into the reason.
std::string shortAnswer(const std::string& body) {
  // With no newline, find returns npos and the cut falls at 200 characters; substr accepts a
  // length past the end. For a body "Bad key" followed by a newline and more text, the result is
  // ": Bad key".
  std::string line = body.substr(0, std::min<std::size_t>(body.find('\n'), 200));
  // Control characters and DEL become spaces, so the reason stays one printable line in the store
  // and the log.
  std::ranges::replace_if(
      line, [](unsigned char c) { return c < ' ' || c == 0x7f; }, ' ');
  // An empty body adds nothing, so the reason then ends at the status code.
  return line.empty() ? "" : ": " + line;
}

}  // namespace

// A request this server has claimed: its document, its data as read at claim time, and the attempt
// count written with the claim.
struct PushDelivery::Claim {
  store::DocumentPath path;
  Value request;
  std::int64_t attempts = 0;  // this one included
};

// The result of one post. reason is empty for kSent and becomes lastError or failureReason in
// finish().
struct PushDelivery::Attempt {
  enum class Outcome { kSent, kRetry, kFailed, kGone } outcome;
  std::string reason;
};

// public_key_ is derived from key_, which is declared and therefore initialised before it.
PushDelivery::PushDelivery(store::Store& store, PushKey vapid_key, PushDeliverySettings settings,
                           std::string server_id)
    : store_(store),
      key_(std::move(vapid_key)),
      settings_(std::move(settings)),
      server_id_(std::move(server_id)),
      public_key_(auth::base64UrlEncode(key_.publicBytes())) {}

std::vector<PushDelivery::Claim> PushDelivery::claimDue() {
  std::vector<Claim> claims;
  store_.runTransaction([&](store::Transaction& tx) {
    // The transaction body may run more than once; clearing keeps a rerun from claiming the same
    // documents twice.
    claims.clear();
    auto now = nowMs();
    auto limit = static_cast<std::int64_t>(settings_.batch);
    // Retries and claims of servers that stopped come first: they are older.
    auto due = tx.query(store::Query{requests()}
                            .where("status", FilterOp::kEqual, "sending")
                            .where("leaseUntil", FilterOp::kLessOrEqual, now)
                            .orderBy("leaseUntil")
                            .limitTo(limit));
    // Each query is capped at batch, and the loop below keeps at most batch in total, expired
    // leases first. With batch 20, 15 expired leases and 30 pending requests, the claim takes the
    // 15 and the 5 oldest pending ones.
    auto fresh = tx.query(store::Query{requests()}
                              .where("status", FilterOp::kEqual, "pending")
                              .orderBy("createdAt")
                              .limitTo(limit));
    for (auto* found : {&due, &fresh}) {
      for (auto& document : *found) {
        if (claims.size() == settings_.batch) break;
        claims.push_back({document.path, document.data, integerOf(document.data, "attempts") + 1});
      }
    }
    for (const auto& claim : claims) {
      // The lease runs for settings_.lease, five minutes by default. If this server stops before
      // finish(), another server reclaims the request once the lease has passed.
      tx.update(claim.path, {FieldUpdate("status", "sending"), FieldUpdate("claimedBy", server_id_),
                             FieldUpdate("leaseUntil", now + settings_.lease.count()),
                             FieldUpdate("attempts", claim.attempts)});
    }
  });
  return claims;
}

PushDelivery::Attempt PushDelivery::deliver(const Claim& claim) const {
  using Outcome = Attempt::Outcome;
  auto subscription =
      subscriptionFromToken(textOf(claim.request, "fcmToken"), settings_.allow_loopback_endpoints);
  // An unusable token fails at once with no retry, since another attempt would read the same
  // token.
  if (!subscription) return {Outcome::kFailed, "the device token is not a Web Push subscription"};
  std::string body;
  try {
    body = encryptPushMessage(messageOf(claim.request), subscription->p256dh, subscription->auth);
  } catch (const PushCryptoError& error) {
    // A crypto error is permanent for this request, so the request fails rather than being
    // retried.
    return {Outcome::kFailed, error.what()};
  }
  // The VAPID audience is the endpoint's origin; an endpoint without one gives an empty audience.
  auto audience = urlOrigin(subscription->endpoint).value_or("");
  // The signed token expires twelve hours from now, counted in seconds.
  auto expires = nowMs() / 1000 + 12 * 3600;
  std::vector<std::string> headers{
      "Content-Type: application/octet-stream", "Content-Encoding: aes128gcm", "TTL: 86400",
      "Urgency: normal",
      "Authorization: " + vapidAuthorization(key_, audience, settings_.subject, expires)};
  auto reply = postPushMessage(subscription->endpoint, headers, body, settings_.request_timeout,
                               settings_.allow_loopback_endpoints);
  // Status 0 means no HTTP answer came (a timeout, a refused address or a network error), and that
  // is retried.
  if (reply.status == 0)
    return {Outcome::kRetry, "no answer from the push service: " + reply.error};
  auto answer = "the push service answered " + std::to_string(reply.status);
  if (reply.status >= 200 && reply.status < 300) return {Outcome::kSent, {}};
  if (reply.status == 404 || reply.status == 410) {
    return {Outcome::kGone, answer + " (the subscription is gone)"};
  }
  // Timeouts, rate limits and server errors are retried. Any other non-2xx status, such as 400 or
  // 413, fails at once with the start of the answer.
  if (reply.status == 408 || reply.status == 429 || reply.status >= 500) {
    return {Outcome::kRetry, answer + shortAnswer(reply.body)};
  }
  return {Outcome::kFailed, answer + shortAnswer(reply.body)};
}

void PushDelivery::finish(const Claim& claim, const Attempt& attempt) {
  using Outcome = Attempt::Outcome;
  // Only a retry can be given up on. With max_attempts 5, a retry outcome on the fifth attempt is
  // written as failed, with a gave-up reason.
  bool gave_up = attempt.outcome == Outcome::kRetry &&
                 claim.attempts >= static_cast<std::int64_t>(settings_.max_attempts);
  // This string is also what the log and the observer receive. A gone subscription is stored with
  // status failed but reported as gone.
  std::string_view outcome = attempt.outcome == Outcome::kSent                ? "sent"
                             : attempt.outcome == Outcome::kGone              ? "gone"
                             : attempt.outcome == Outcome::kRetry && !gave_up ? "retry"
                                                                              : "failed";
  std::string token = textOf(claim.request, "fcmToken");
  auto profile = store::CollectionPath::parse("users").document(textOf(claim.request, "userId"));
  store_.runTransaction([&](store::Transaction& tx) {
    auto current = tx.get(claim.path);
    // Another server took the claim over after its lease ran out: its word counts.
    if (!current || textOf(current->data, "status") != "sending" ||
        textOf(current->data, "claimedBy") != server_id_) {
      return;
    }
    bool clear_token = false;
    if (attempt.outcome == Outcome::kGone) {
      auto person = tx.get(profile);
      // The profile token is cleared only while it equals the one this request used, so a
      // subscription stored since is kept.
      clear_token = person && textOf(person->data, "fcmToken") == token;
    }
    if (outcome == "sent") {
      tx.update(claim.path, {FieldUpdate("status", "sent"),
                             FieldUpdate("sentAt", core::ops_support::isoNow())});
    } else if (outcome == "retry") {
      // The delay doubles with each attempt, starting at first_retry, with the shift capped at 20.
      // With 30 s it waits 30 s after attempt 1, 60 s after 2 and 120 s after 3. Status stays
      // sending with claimedBy emptied, so the document counts as an expired lease once the wait
      // ends.
      auto delay = settings_.first_retry.count() << std::min<std::int64_t>(claim.attempts - 1, 20);
      tx.update(claim.path,
                {FieldUpdate("claimedBy", ""), FieldUpdate("leaseUntil", nowMs() + delay),
                 FieldUpdate("lastError", attempt.reason)});
    } else {
      auto reason = gave_up ? "gave up after " + std::to_string(claim.attempts) + " attempts; " +
                                  attempt.reason
                            : attempt.reason;
      tx.update(claim.path, {FieldUpdate("status", "failed"),
                             FieldUpdate("failedAt", core::ops_support::isoNow()),
                             FieldUpdate("failureReason", reason)});
    }
    if (clear_token) {
      // Deleted in the same transaction as the request's failure, so both writes land or neither
      // does.
      tx.update(profile, {}, {store::FieldTransform::deleteField("fcmToken")});
    }
  });
  if (outcome != "sent") {
    spdlog::info("push: request {} {}: {}", claim.path.id(), outcome, attempt.reason);
  }
  // Called outside the transaction, once per finish() call, whatever the transaction wrote.
  if (observer_) observer_(outcome);
}

std::size_t PushDelivery::deliverDue() {
  auto claims = claimDue();
  // If finish() throws, the claims after it stay leased and are reclaimed only once their leases
  // run out.
  for (const auto& claim : claims) finish(claim, deliver(claim));
  // Returns how many requests were claimed, not how many were sent; the worker loops until this is
  // 0.
  return claims.size();
}

PushWorker::PushWorker(store::Store& store, PushDelivery& delivery, std::chrono::milliseconds every)
    : delivery_(delivery),
      every_(every),
      subscription_(store.subscribe([this](const store::CommitResult& commit) {
        // The first new request document in a commit wakes the worker; the rest of the commit is
        // not examined.
        for (const auto& change : commit.changes) {
          // Only new requests wake the worker, not its own status updates.
          if (!change.before && change.after && change.path.parent() == requests()) {
            wake();
            return;
          }
        }
      })),
      thread_([this](std::stop_token stop) { run(stop); }) {}

PushWorker::~PushWorker() {
  // The subscription is released before the thread is asked to stop. mutex_ and wake_ stay alive
  // through both, since members are destroyed only after this body.
  subscription_.reset();
  thread_.request_stop();
  thread_.join();
}

void PushWorker::wake() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so run() cannot miss it between checking woken_ and starting to wait.
    woken_ = true;
  }
  wake_.notify_one();
}

void PushWorker::run(std::stop_token stop) {
  while (!stop.stop_requested()) {
    // A failing pass is logged and the thread goes on to wait, instead of ending. The inner loop
    // repeats until a pass claims nothing.
    try {
      // A full batch means more may be waiting.
      while (!stop.stop_requested() && delivery_.deliverDue() > 0) {
      }
    } catch (const std::exception& error) {
      spdlog::warn("push: delivering queued requests failed: {}", error.what());
    }
    std::unique_lock lock(mutex_);
    // Returns on wake(), on a stop request or after every_. A wake() that came during delivery
    // leaves woken_ true, so this wait returns at once.
    wake_.wait_for(lock, stop, every_, [this] { return woken_; });
    // Reset after waking, so the next wait blocks again.
    woken_ = false;
  }
}

}  // namespace quillmere::notify
