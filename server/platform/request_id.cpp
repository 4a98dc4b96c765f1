/*
 * Picks an id for each request and keeps the current one in a thread-local string. requestIdFor
 * keeps a proxy's id that passes wellFormed; otherwise it makes a new id from a per-process random
 * prefix and an atomic counter. RequestScope swaps its id into the thread's current value and
 * restores the previous one when destroyed, so scopes nest.
 */
#include "request_id.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <random>

namespace quillmere::platform {
namespace {

thread_local std::string current;

bool wellFormed(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string requestIdFor(std::string_view given) {
  if (wellFormed(given)) return std::string(given);
  // A random prefix per process keeps ids of several servers apart.
  static const std::uint32_t prefix = std::random_device{}();
  static std::atomic<std::uint64_t> next{1};
  char id[32];
  // Prefix 0x1a2b3c4d with counter 5 gives "1a2b3c4d-000000000005"; even a full 16-digit counter
  // needs only 25 characters of the 32-byte buffer.
  std::snprintf(id, sizeof id, "%08x-%012llx", prefix,
                static_cast<unsigned long long>(next.fetch_add(1, std::memory_order_relaxed)));
  return id;
}

// The view refers to the thread-local string and stays valid only until a RequestScope on this
// thread changes it.
std::string_view currentRequestId() { return current; }

RequestScope::RequestScope(std::string id) : previous_(std::move(current)) {
  current = std::move(id);
}

RequestScope::~RequestScope() { current = std::move(previous_); }

}  // namespace quillmere::platform
