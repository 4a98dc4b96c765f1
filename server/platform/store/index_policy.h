// IndexPolicy: which query indexes a client's read may make the store build.
// Each new query shape gets an expression index of its own, which takes disk
// space and slows every later write for good. The server's own operations
// use a fixed set of shapes; clients may send any. So a query run inside a
// ClientQueryScope builds its index only when every indexed field is one the
// policy names, there are at most `max_fields` of them, and the store holds
// fewer than `max_indexes` query indexes; otherwise it is answered without a
// new index (from an existing one, or by reading its collection).
//
// Thread-safety: IndexPolicy is a plain value; ClientQueryScope marks the
// calling thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace quillmere::store {

struct IndexPolicy {
  std::set<std::string, std::less<>> fields;  // field paths ("a.b")
  std::size_t max_fields = 8;
  std::size_t max_indexes = 200;

  // Whether a client query may build an index over `indexed` (its equality
  // then ordered fields) when the store already has `existing` indexes.
  bool allows(const std::vector<std::string>& indexed, std::size_t existing) const;
};

// While one lives, queries on this thread are a client's (see above).
class ClientQueryScope {
 public:
  ClientQueryScope();
  ~ClientQueryScope();
  ClientQueryScope(const ClientQueryScope&) = delete;
  ClientQueryScope& operator=(const ClientQueryScope&) = delete;

 private:
  bool outer_;
};

bool inClientQuery();

}  // namespace quillmere::store
