#include "sign_in_throttle.h"

#include "auth_error.h"

namespace quillmere::auth {

void SignInThrottle::dropOld(std::deque<TimePoint>& failures, TimePoint now) const {
  while (!failures.empty() && failures.front() + kWindow <= now) failures.pop_front();
}

void SignInThrottle::check(const std::string& email) {
  std::lock_guard lock(mutex_);
  auto found = failures_.find(email);
  if (found == failures_.end()) return;
  dropOld(found->second, clock_());
  if (found->second.size() >= kMaxFailures) {
    throw AuthError("auth/too-many-requests",
                    "Access to this account has been temporarily disabled due to many failed "
                    "login attempts. Try again later.",
                    boost::beast::http::status::too_many_requests);
  }
  if (found->second.empty()) failures_.erase(found);
}

void SignInThrottle::recordFailure(const std::string& email) {
  std::lock_guard lock(mutex_);
  auto now = clock_();
  if (failures_.size() >= kMaxTracked) {
    for (auto it = failures_.begin(); it != failures_.end();) {
      dropOld(it->second, now);
      it = it->second.empty() ? failures_.erase(it) : std::next(it);
    }
  }
  auto& failures = failures_[email];
  dropOld(failures, now);
  failures.push_back(now);
  if (failures.size() > kMaxFailures) failures.pop_front();
}

void SignInThrottle::clear(const std::string& email) {
  std::lock_guard lock(mutex_);
  failures_.erase(email);
}

}  // namespace quillmere::auth
