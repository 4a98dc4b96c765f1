/*
 * Dispatches named server operations. call looks up the name, then requires POST, a body within
 * kMaxRequestBytes and a JSON object with a "data" member. It then resolves the caller from the
 * request and runs the operation with a CallContext over the given store and side effects. A
 * success is wrapped as {"result": ...}. Every StoreError becomes a JSON error answer whose status
 * comes from api::httpStatusFor; this covers OperationError refusals and the checks made here.
 * Exceptions of other types are not caught in this function.
 */
#include "operations.h"

#include <spdlog/spdlog.h>

#include <boost/beast/http/field.hpp>

#include "platform/json_error.h"
#include "platform/api/api_errors.h"
#include "platform/store/value_json.h"

namespace quillmere::ops {
namespace {

namespace http = boost::beast::http;
using store::ErrorCode;
using store::StoreError;

}  // namespace

void Operations::add(std::string name, Operation operation) {
  // Adding a name that is already present replaces the earlier operation.
  operations_[std::move(name)] = std::move(operation);
}

platform::HttpResponse Operations::call(std::string_view name, const platform::HttpRequest& request,
                                        store::Store& store,
                                        const api::CallerResolver& callers,
                                        const SideEffects& effects) const {
  try {
    // The name is looked up before the method and size checks, so an unknown name answers
    // not-found even for a GET.
    auto found = operations_.find(name);
    if (found == operations_.end()) {
      throw StoreError(ErrorCode::kNotFound, "Unknown operation \"" + std::string(name) + "\".");
    }
    if (request.method() != http::verb::post) {
      throw StoreError(ErrorCode::kInvalidArgument, "Operations are POST requests.");
    }
    // The size is checked before decoding, so an oversized body is never parsed.
    if (request.body().size() > kMaxRequestBytes) {
      throw StoreError(ErrorCode::kInvalidArgument, "The request is too large.");
    }
    auto body = store::decodeJson(request.body());
    // A body that is not an object and an object without "data" both end in the same
    // invalid-argument error.
    const auto* data = body.isMap() ? body.find("data") : nullptr;
    if (!data) throw StoreError(ErrorCode::kInvalidArgument, "The request has no \"data\".");
    // The caller is resolved only after the request has passed every check here.
    auto caller = callers.fromRequest(request);
    auto result = found->second(CallContext{caller, store, effects}, *data);

    platform::HttpResponse response{http::status::ok, 11};
    response.set(http::field::content_type, "application/json");
    response.set(http::field::cache_control, "no-store");
    response.body() = R"({"result":)" + store::encodeJson(result) + "}";
    return response;
  } catch (const StoreError& error) {
    // Only internal errors are logged; every code, internal included, still sends its message to
    // the client through jsonError.
    if (error.code() == ErrorCode::kInternal) {
      spdlog::error("ops: {} failed: {}", name, error.what());
    }
    return platform::jsonError(api::httpStatusFor(error.code()), error.codeName(), error.what());
  }
}

}  // namespace quillmere::ops
