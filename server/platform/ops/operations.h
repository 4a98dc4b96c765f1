// Operations: the named server operations the interface calls for every
// write, as POST /v1/call/<name> with {"data": ...}, answered
// {"result": ...} or {"error": {"code": ..., "message": ...}}.
//
// An operation is a function of the caller (from the session, never from the
// data) and the decoded data. It reports a refusal by throwing
// OperationError with a code and the message the user will see; store errors
// pass through with their own codes.
//
// Thread-safety: operations are added before the server starts; calls then
// run concurrently on the server's threads.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/api/caller_resolver.h"
#include "platform/http_types.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"

namespace quillmere::ops {

// A refusal meant for the user: "Idea Full", "The Idea Contributor cannot
// leave their own idea.", ...
class OperationError : public store::StoreError {
 public:
  using store::StoreError::StoreError;
};

// What operations do after their main write (notifications, experience
// points, push messages). The product defines it
// (core/ops_support/side_effects.h) and the backend owns one; the dispatch
// only passes it on, so two backends in one process keep their own.
struct SideEffects;

struct CallContext {
  const api::Caller& caller;
  store::Store& store;
  const SideEffects& effects;
};

using Operation = std::function<store::Value(const CallContext&, const store::Value& data)>;

class Operations {
 public:
  // As large as the HTTP layer accepts; a document is at most 1 MiB anyway.
  static constexpr std::size_t kMaxRequestBytes = 1024 * 1024;
  static constexpr std::string_view kPathPrefix = "/v1/call/";

  void add(std::string name, Operation operation);
  const std::map<std::string, Operation, std::less<>>& all() const { return operations_; }
  bool has(std::string_view name) const { return operations_.contains(name); }

  // Answers one call; `name` is what follows /v1/call/.
  platform::HttpResponse call(std::string_view name, const platform::HttpRequest& request,
                              store::Store& store, const api::CallerResolver& callers,
                              const SideEffects& effects) const;

 private:
  std::map<std::string, Operation, std::less<>> operations_;
};

}  // namespace quillmere::ops
