/*
 * Serves the one-time get and query reads over HTTP. Both handlers go through answer(), which
 * checks the method and body size, decodes the JSON body, hands its "data" to a read lambda and
 * wraps the returned JSON as {"result":...}, turning any StoreError into a JSON error response.
 * The lambdas resolve the caller, check the read rules before the store is touched or before
 * results are encoded, and pass each document through visible() so redacted fields are not
 * written.
 */
#include "store_reads.h"

#include <spdlog/spdlog.h>

#include <boost/beast/http/field.hpp>

#include "platform/api/api_errors.h"
#include "platform/json_error.h"
#include "platform/store/document_json.h"
#include "platform/store/index_policy.h"
#include "platform/store/store_error.h"
#include "platform/store/value_json.h"

namespace quillmere::live {
namespace {

namespace http = boost::beast::http;
using store::ErrorCode;
using store::StoreError;

platform::HttpResponse result(std::string json) {
  platform::HttpResponse response{http::status::ok, 11};
  response.set(http::field::content_type, "application/json");
  response.set(http::field::cache_control, "no-store");
  response.body() = R"({"result":)" + json + "}";
  return response;
}

// Runs one read: decodes {"data": ...}, maps store errors onto the wire.
template <typename Read>
platform::HttpResponse answer(const platform::HttpRequest& request, Read read) {
  try {
    if (request.method() != http::verb::post) {
      throw StoreError(ErrorCode::kInvalidArgument, "Reads are POST requests.");
    }
    // The size check comes before decoding, so an oversized body is never parsed.
    if (request.body().size() > StoreReads::kMaxRequestBytes) {
      throw StoreError(ErrorCode::kInvalidArgument, "The request is too large.");
    }
    auto body = store::decodeJson(request.body());
    const auto* data = body.isMap() ? body.find("data") : nullptr;
    if (!data) throw StoreError(ErrorCode::kInvalidArgument, "The request has no \"data\".");
    return result(read(*data));
  } catch (const StoreError& error) {
    // Only internal errors are logged; invalid arguments and denials are just answered.
    if (error.code() == ErrorCode::kInternal) spdlog::error("live: read failed: {}", error.what());
    return platform::jsonError(api::httpStatusFor(error.code()), error.codeName(), error.what());
  }
}

const char* const kDenied = "Missing or insufficient permissions.";

}  // namespace

platform::HttpResponse StoreReads::get(const platform::HttpRequest& request) const {
  return answer(request, [&](const store::Value& data) {
    const auto* path = data.isMap() ? data.find("path") : nullptr;
    if (!path || !path->isString()) {
      throw StoreError(ErrorCode::kInvalidArgument, "\"path\" must be a document path.");
    }
    auto caller = callers_.fromRequest(request);
    auto target = store::DocumentPath::parse(path->string());
    // Checked before the store is read: a collection nobody can read is denied whether or not the
    // document exists, so existence is not revealed.
    if (!rules_.mayHoldReadable(target.parent())) {
      throw StoreError(ErrorCode::kPermissionDenied, kDenied);
    }
    auto document = store_.get(target);
    // A missing document skips the rule check and is answered {"doc":null}; a present but
    // unreadable one is denied.
    if (document && !rules_.canRead(caller, *document, store_)) {
      throw StoreError(ErrorCode::kPermissionDenied, kDenied);
    }
    std::optional<store::Document> scratch;
    return std::string(R"({"doc":)") +
           (document ? store::encodeDocumentJson(rules_.visible(caller, *document, scratch))
                     : std::string("null")) +
           "}";
  });
}

platform::HttpResponse StoreReads::query(const platform::HttpRequest& request) const {
  return answer(request, [&](const store::Value& data) {
    auto caller = callers_.fromRequest(request);
    auto query = store::parseQueryValue(data);
    // The whole query is refused up front; results are never filtered one by one.
    if (!rules_.canQuery(caller, query, store_)) {
      throw StoreError(ErrorCode::kPermissionDenied, kDenied);
    }
    std::string docs = R"({"docs":[)";
    bool first = true;
    // One scratch serves every document: each visible() result is encoded before the next call can
    // overwrite it.
    std::optional<store::Document> scratch;
    store::ClientQueryScope client;
    for (const auto& document : store_.query(query)) {
      if (!first) docs += ',';
      first = false;
      store::appendDocumentJson(docs, rules_.visible(caller, document, scratch));
    }
    return docs + "]}";
  });
}

}  // namespace quillmere::live
