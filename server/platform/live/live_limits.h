// LiveLimits: what live listeners may hold, so that no client can make the
// server keep results or connections without bound. Each limit refuses with
// "resource-exhausted" and a message saying what to do; the defaults leave
// the interface's own listeners (dashboard lists, a board, a chat) far below
// them.
#pragma once

#include <cstddef>

namespace quillmere::live {

struct LiveLimits {
  // One listener's result: a larger one ends the listener (at its first
  // snapshot or when it grows past the limit).
  std::size_t max_result_documents = 10000;
  std::size_t max_result_bytes = 8u << 20;
  // All results the hub keeps together: a new result that would pass it is
  // refused; those already kept go on.
  std::size_t max_total_result_bytes = 256u << 20;
  // The results one signed-in account's listeners keep, over all its
  // connections (a result its listeners share counts once): a new result
  // that would pass it is refused, and a result that grows past it ends
  // that account's listeners of it.
  std::size_t max_account_result_bytes = 64u << 20;

  std::size_t listeners_per_connection = 100;
  std::size_t listeners_per_account = 300;
  // Live connections per client address (ClientAddressPolicy::keyOf), per
  // signed-in account, and on the server as a whole.
  std::size_t connections_per_address = 100;
  std::size_t connections_per_account = 20;
  std::size_t max_connections = 10000;
};

}  // namespace quillmere::live
