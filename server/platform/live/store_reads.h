// The one-time reads of the API: POST /v1/get {"data":{"path":P}} and
// POST /v1/query {"data":Q}, answered {"result":...} or {"error":{...}}, under
// the same read rules as live listeners.
//
// Thread-safety: the handlers may run on any thread concurrently.
#pragma once

#include "platform/api/caller_resolver.h"
#include "platform/http_types.h"
#include "platform/store/store.h"
#include "read_rules.h"

namespace quillmere::live {

class StoreReads {
 public:
  static constexpr std::size_t kMaxRequestBytes = 64 * 1024;

  StoreReads(store::Store& store, const ReadRules& rules, const api::CallerResolver& callers)
      : store_(store), rules_(rules), callers_(callers) {}

  platform::HttpResponse get(const platform::HttpRequest& request) const;
  platform::HttpResponse query(const platform::HttpRequest& request) const;

 private:
  store::Store& store_;
  const ReadRules& rules_;
  const api::CallerResolver& callers_;
};

}  // namespace quillmere::live
