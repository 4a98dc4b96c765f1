// PushDelivery: sends the queued push requests of `push-notifications` with
// the Web Push protocol and records how each ended.
//
// A request goes "pending" -> "sending" (claimed by one server until
// `leaseUntil`, in a store transaction, so servers sharing a database never
// claim the same one) -> "sent", or "failed" with `failureReason`. A push
// service that is unreachable, overloaded or failing (429, 5xx) is tried
// again after a delay that doubles each time, up to the attempt limit; a
// retry waits as a released claim whose lease ends at the retry time. A
// subscription the push service no longer knows (404, 410) fails the
// request and is cleared from the profile when it is still the same one. A
// claim whose server died is taken over once its lease has run out.
//
// PushWorker runs deliverDue() on its own thread: when woken (a new request
// was committed) and at a fixed interval otherwise.
//
// Thread-safety: deliverDue() may run on several threads and in several
// processes at once; PushWorker is constructed and destroyed on one thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "notify/web_push_crypto.h"
#include "platform/store/store.h"

namespace quillmere::notify {

inline constexpr std::string_view kPushRequests = "push-notifications";

struct PushDeliverySettings {
  std::string subject = "mailto:no-reply@quillmere.app";
  unsigned max_attempts = 5;
  std::chrono::milliseconds first_retry{30'000};
  std::chrono::milliseconds lease{5 * 60'000};
  std::chrono::milliseconds request_timeout{10'000};
  std::size_t batch = 20;  // requests claimed at once
  bool allow_loopback_endpoints = false;
};

class PushDelivery {
 public:
  // `server_id` names this server in its claims; unique per process.
  PushDelivery(store::Store& store, PushKey vapid_key, PushDeliverySettings settings,
               std::string server_id);

  // Called once per delivery attempt with its outcome: "sent", "retry",
  // "failed" or "gone". Set before deliverDue() runs.
  void setObserver(std::function<void(std::string_view)> observer) {
    observer_ = std::move(observer);
  }

  // Claims the requests that are due (oldest first) and delivers them;
  // returns how many it claimed. Store failures throw StoreError.
  std::size_t deliverDue();

  // The VAPID public key, base64url: what browsers subscribe with.
  const std::string& publicKey() const { return public_key_; }

 private:
  struct Claim;
  struct Attempt;
  std::vector<Claim> claimDue();
  Attempt deliver(const Claim& claim) const;
  void finish(const Claim& claim, const Attempt& attempt);

  store::Store& store_;
  PushKey key_;
  PushDeliverySettings settings_;
  std::string server_id_;
  std::string public_key_;
  std::function<void(std::string_view)> observer_;
};

class PushWorker {
 public:
  PushWorker(store::Store& store, PushDelivery& delivery, std::chrono::milliseconds every);
  ~PushWorker();
  PushWorker(const PushWorker&) = delete;
  PushWorker& operator=(const PushWorker&) = delete;

  // Makes the worker look for due requests now.
  void wake();

 private:
  void run(std::stop_token stop);

  PushDelivery& delivery_;
  std::chrono::milliseconds every_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  bool woken_ = false;
  store::ChangeSubscription subscription_;
  std::jthread thread_;  // last: started once the members above exist
};

}  // namespace quillmere::notify
