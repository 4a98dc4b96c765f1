/*
 * Handles file upload, file download and the periodic cleanup of stored files. upload puts the
 * content into FileBytes under its content hash, then commits one unclaimed record in
 * kFilesCollection under a fresh random id. download looks at the holder record named by the `in`
 * query parameter. It checks that the caller may read that holder and that the holder's visible
 * data contains the file's address, and only then reads the file record and its bytes. sweep
 * deletes records that stayed unclaimed, or lost every holder, past the grace period. It deletes
 * bytes only once no remaining record shares their hash, since the hash field is the only link
 * between records and bytes.
 */
#include "core/files/file_store.h"

#include <sodium.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "core/avatars/avatar_routes.h"
#include "core/files/file_claims.h"
#include "core/files/media_type.h"
#include "core/ops_support/rate_limit.h"
#include "core/ops_support/stored_address.h"
#include "core/utf8_text.h"
#include "platform/api/api_errors.h"
#include "platform/json_error.h"
#include "platform/store/store_error.h"
#include "platform/store/value_json.h"

namespace quillmere::core::files {
namespace {

namespace http = boost::beast::http;
using store::Value;

// The per-caller budget handed to checkRateLimit together with a 60,000 ms window in upload.
constexpr int kUploadsPerMinute = 60;

// Wall-clock milliseconds since the Unix epoch. It is stored as uploadedAt, and sweep compares it
// with a now_ms computed the same way by the sweeper.
std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Sixteen bytes from libsodium's randombytes_buf, each written as two lowercase hex digits with
// the high nibble first (0xa7 becomes "a7"). This gives the 32-character shape isFileId accepts.
// The id does not depend on the content, so two uploads of equal bytes get two records that share
// one hash.
std::string newFileId() {
  unsigned char random[16];
  randombytes_buf(random, sizeof random);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (unsigned char byte : random) {
    id += kHex[byte >> 4];
    id += kHex[byte & 0x0f];
  }
  return id;
}

// Accepts exactly what newFileId produces: 32 characters drawn from 0-9 and a-f. Uppercase letters
// or any other length fail, so arbitrary request text never reaches recordOf as a document id.
bool isFileId(std::string_view id) {
  return id.size() == 32 && std::ranges::all_of(id, [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// The metadata record of upload `id`. Its document id is the file id, while the bytes are found
// through the record's hash field.
store::DocumentPath recordOf(std::string_view id) {
  return store::CollectionPath::parse(kFilesCollection).document(id);
}

// Maps a store error code to its HTTP status and code name in a JSON error body, so refusals here
// look like other API errors.
platform::HttpResponse refusal(store::ErrorCode code, std::string_view message) {
  return platform::jsonError(api::httpStatusFor(code), store::errorCodeName(code), message);
}

// Whether `text` is `address`, possibly followed by a query or fragment.
bool isAddress(std::string_view text, std::string_view address) {
  // With address A, the texts A, A?v=2 and A#top match but A0 does not, so an id can never match a
  // longer address it is a prefix of.
  return text.starts_with(address) && (text.size() == address.size() ||
                                       text[address.size()] == '?' || text[address.size()] == '#');
}

// Looks for `address` in `value`; on a match, `name` is the `name` field of
// the map holding it (empty when it has none).
bool holds(const Value& value, std::string_view address, std::string& name) {
  // A bare string, whether the top value or a list entry, can match without setting name.
  if (value.isString()) return isAddress(value.string(), address);
  if (value.isList()) {
    return std::ranges::any_of(value.list(),
                               [&](const Value& entry) { return holds(entry, address, name); });
  }
  if (!value.isMap()) return false;
  // Entries are visited in map order. A matching string entry takes name from this same map, while
  // a non-string entry is searched recursively and, on a match there, name comes from the deeper
  // map that held the address.
  for (const auto& [key, entry] : value.map()) {
    if (entry.isString() && isAddress(entry.string(), address)) {
      const auto* given = value.find("name");
      name = given && given->isString() ? given->string() : "";
      return true;
    }
    if (!entry.isString() && holds(entry, address, name)) return true;
  }
  return false;
}

// RFC 6266: an ASCII fallback with quotes and backslashes replaced, and the
// exact UTF-8 name percent-encoded.
std::string contentDisposition(bool inline_view, std::string name) {
  // A holder with no usable name field is served as "file".
  if (name.empty()) name = "file";
  std::string fallback;
  // Each byte outside printable ASCII, and each quote or backslash, becomes '_' byte by byte, so a
  // two-byte UTF-8 letter turns into "__". For example, a"b.txt gives filename="a_b.txt", while
  // filename* keeps the exact name.
  for (unsigned char c : name) {
    fallback += (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') ? '_' : static_cast<char>(c);
  }
  return std::string(inline_view ? "inline" : "attachment") + "; filename=\"" + fallback +
         "\"; filename*=UTF-8''" + percentEncode(name);
}

}  // namespace

FileStore::FileStore(store::Store& store, const live::ReadRules& rules,
                     const api::CallerResolver& callers, std::unique_ptr<FileBytes> bytes,
                     FileSettings settings)
    : store_(store),
      rules_(rules),
      callers_(callers),
      bytes_(std::move(bytes)),
      settings_(settings) {}

platform::HttpResponse FileStore::upload(const platform::HttpRequest& request) {
  // Checks run in order: method, then a signed-in non-guest caller, then a body of 1 to max_bytes,
  // then the rate limit. A refused request never reaches the store or FileBytes.
  if (request.method() != http::verb::post) {
    return refusal(store::ErrorCode::kInvalidArgument, "Upload a file with POST.");
  }
  auto caller = callers_.fromRequest(request);
  if (!caller.signedIn() || caller.guest) {
    return refusal(store::ErrorCode::kPermissionDenied, "Sign in with an account to upload files.");
  }
  const auto& content = request.body();
  if (content.empty()) return refusal(store::ErrorCode::kInvalidArgument, "The file is empty.");
  // With the default max_bytes of 5 * 1024 * 1024 the message reads 5MB. The division is integer,
  // so a limit that is not a whole number of MiB is shown rounded down.
  if (content.size() > settings_.max_bytes) {
    return refusal(store::ErrorCode::kInvalidArgument,
                   "File is too large. The maximum size is " +
                       std::to_string(settings_.max_bytes / (1024 * 1024)) + "MB.");
  }
  if (!ops_support::checkRateLimit(caller.uid, "upload-file", kUploadsPerMinute, 60'000)) {
    return refusal(store::ErrorCode::kResourceExhausted,
                   "Too many files uploaded. Please wait a moment.");
  }
  try {
    // The bytes are put under their hash before the record is committed, so a record only ever
    // exists once its content was stored. Equal contents share one stored copy.
    auto hash = contentHash(content);
    // The type comes from the content alone; the request's Content-Type header is not read.
    auto type = sniffMediaType(content);
    bytes_->put(hash, content);
    auto id = newFileId();
    store::WriteBatch batch;
    // claimed starts false and uploadedAt starts the clock, so sweep removes the record after
    // grace_ms unless something marks it claimed in the meantime.
    batch.create(recordOf(id), Value::Map{{"hash", hash},
                                          {"type", type},
                                          {"size", static_cast<std::int64_t>(content.size())},
                                          {"uploadedBy", caller.uid},
                                          {"uploadedAt", nowMs()},
                                          {"claimed", false}});
    store_.commit(batch);
    platform::HttpResponse response{http::status::ok, request.version()};
    response.set(http::field::content_type, "application/json");
    // The answer names a fresh file URL, so no cache may reuse it.
    response.set(http::field::cache_control, "no-store");
    response.body() =
        "{\"result\":" +
        store::encodeJson(Value::Map{{"url", std::string(ops_support::kFileRoute) + id},
                                     {"type", type},
                                     {"size", static_cast<std::int64_t>(content.size())}}) +
        "}";
    return response;
  } catch (const store::StoreError& error) {
    spdlog::error("files: storing an upload failed: {}", error.what());
    return refusal(error.code(), "The file could not be stored. Please try again.");
  } catch (const std::exception& error) {
    spdlog::error("files: storing an upload failed: {}", error.what());
    return refusal(store::ErrorCode::kUnavailable,
                   "The file could not be stored. Please try again.");
  }
}

platform::HttpResponse FileStore::download(const platform::HttpRequest& request) {
  auto target = request.target();
  // The query is cut off before the id is taken, so "<route><id>?in=..." yields just "<id>". The
  // id check below rejects anything not shaped like newFileId's output.
  auto path = target.substr(0, target.find('?'));
  auto id = path.substr(ops_support::kFileRoute.size());
  if (request.method() != http::verb::get && request.method() != http::verb::head) {
    return refusal(store::ErrorCode::kInvalidArgument, "Files are read with GET.");
  }
  if (!isFileId(id)) return refusal(store::ErrorCode::kNotFound, "No such file.");

  // Every refusal below reads the same, so that a caller learns nothing about
  // records or files they may not read.
  auto denied = [] {
    return refusal(store::ErrorCode::kPermissionDenied, "You may not read this file.");
  };
  // The holder record named by `in` is what grants access. A missing parameter, or one that does
  // not parse as a document path, gets the common denial.
  auto parameters = queryParameters(target);
  auto in = parameters.find("in");
  if (in == parameters.end()) return denied();
  std::optional<store::DocumentPath> holder;
  try {
    holder = store::DocumentPath::parse(in->second);
  } catch (const store::StoreError&) {
    return denied();
  }

  auto caller = callers_.fromRequest(request);
  auto record = store_.get(*holder);
  // A holder that does not exist and one the caller may not read are refused alike.
  if (!record || !rules_.canRead(caller, *record, store_)) return denied();
  std::optional<store::Document> scratch;
  // The address is looked for in the record as the read rules show it to this caller, not in the
  // stored data, so a file referenced only from a field hidden from them stays unreadable. scratch
  // lives in this scope because the view returned may be built in it.
  const auto& visible = rules_.visible(caller, *record, scratch);
  std::string name;
  if (!holds(visible.data, std::string(ops_support::kFileRoute) + std::string(id), name)) {
    return denied();
  }
  // The file's own record is read only after access is granted. Its hash leads to the bytes, and a
  // missing record, hash or content all end in not-found.
  auto meta = store_.get(recordOf(id));
  const auto* hash = meta ? meta->data.find("hash") : nullptr;
  auto content = hash && hash->isString() ? bytes_->get(hash->string()) : std::nullopt;
  if (!content) return refusal(store::ErrorCode::kNotFound, "No such file.");

  auto type = meta->data.find("type")->string();
  // Only the four raster image types are served inline; everything else, text/plain included, is
  // sent as an attachment.
  bool inline_view = showsInline(type);
  platform::HttpResponse response{http::status::ok, request.version()};
  // text/plain is labelled UTF-8, matching what sniffMediaType accepts as text.
  response.set(http::field::content_type,
               type == "text/plain" ? "text/plain; charset=utf-8" : type);
  response.set(http::field::content_disposition, contentDisposition(inline_view, name));
  // nosniff and the sandboxing policy keep a browser from reinterpreting the content as another
  // type or running it as a page.
  response.set("X-Content-Type-Options", "nosniff");
  response.set("Content-Security-Policy",
               "default-src 'none'; img-src 'self'; style-src 'unsafe-inline'; sandbox");
  // Access may end (an idea turning private), so no cache keeps a copy.
  response.set(http::field::cache_control, "private, no-store");
  response.body() = std::move(*content);
  return response;
}

// Runs two passes over kFilesCollection, first unclaimed records and then claimed ones. Each
// candidate is filtered with plain reads and then removed through release, which re-checks inside
// a transaction, so a record claimed or re-held since the query is kept. The return value counts
// removed records, not removed contents.
std::size_t FileStore::sweep(std::int64_t now_ms) {
  auto files = store::CollectionPath::parse(kFilesCollection);
  std::size_t removed = 0;
  // Removes the file's record when `stillUnused` holds inside the transaction,
  // then its content once no other upload shares it.
  auto release = [&](const store::Document& file, const auto& stillUnused) {
    // The hash is read from the queried copy before the transaction, because the record is gone
    // once the transaction commits.
    auto hash = file.data.find("hash")->string();
    bool gone = false;
    // The condition is evaluated on the transaction's own read. gone stays false when the record
    // has already disappeared, so a record removed elsewhere is not counted.
    store_.runTransaction([&](store::Transaction& tx) {
      auto current = tx.get(file.path);
      gone = current && stillUnused(tx, *current);
      if (gone) tx.remove(file.path);
    });
    if (!gone) return;
    ++removed;
    // Any other record with the same hash means the bytes are still shared, and limit 1 is enough
    // to tell. When two uploads of equal content are both removed in one sweep, the first leaves
    // the bytes and the second finds no sharer and removes them.
    store::Query sharing{files};
    sharing.where("hash", store::FilterOp::kEqual, hash).limitTo(1);
    if (store_.query(sharing).empty()) bytes_->remove(hash);
  };
  // Returns false when the field is missing or not a number, so such a record is never swept.
  // Example: with grace_ms 86,400,000 and now_ms 100,000,000, a stamp of 13,000,000 is 87,000,000
  // ms old and qualifies, while 14,000,000 is 86,000,000 ms old and does not.
  auto olderThanGrace = [&](const Value& data, std::string_view field) {
    const auto* at = data.find(field);
    return at && at->isNumber() && now_ms - at->integer() >= settings_.grace_ms;
  };

  // Uploads no record ever claimed.
  store::Query unclaimed{files};
  unclaimed.where("claimed", store::FilterOp::kEqual, false);
  for (const auto& file : store_.query(unclaimed)) {
    if (!olderThanGrace(file.data, "uploadedAt")) continue;
    // Only claimed is re-read here. A record claimed after the query now reads true and is kept,
    // and a record without the field is kept too.
    release(file, [](store::Transaction&, const store::Document& current) {
      const auto* claimed = current.data.find("claimed");
      return claimed && !claimed->boolean();
    });
  }

  // Claimed files whose every holder is gone or no longer holds them (a
  // deleted message or idea, a replaced cover). Files claimed before holders
  // were recorded have none and are kept.
  auto heldByNone = [](auto& read, std::string_view id, const Value& data) {
    // Keeps the file (returns false) when holders is missing, empty or not a list, holds a
    // non-string or unparseable entry, or names an existing record whose fileIdsIn still lists
    // this id. A holder record that no longer exists counts as having let the file go. `read` is
    // any callable returning an optional document, so the same test can run on the store or on a
    // transaction.
    const auto* holders = data.find("holders");
    if (!holders || !holders->isList() || holders->list().empty()) return false;
    for (const auto& holder : holders->list()) {
      if (!holder.isString()) return false;
      std::optional<store::DocumentPath> path;
      try {
        path = store::DocumentPath::parse(holder.string());
      } catch (const store::StoreError&) {
        return false;
      }
      if (auto record = read(*path)) {
        auto held = fileIdsIn(record->data);
        if (std::ranges::find(held, id) != held.end()) return false;
      }
    }
    return true;
  };
  store::Query claimed{files};
  claimed.where("claimed", store::FilterOp::kEqual, true);
  for (const auto& file : store_.query(claimed)) {
    // These checks use plain store reads, so files that are still held are skipped without a
    // transaction. release repeats both checks inside one, because claimedAt or the holder records
    // may change in between.
    if (!olderThanGrace(file.data, "claimedAt")) continue;
    auto id = file.path.id();
    auto get = [&](const store::DocumentPath& path) { return store_.get(path); };
    if (!heldByNone(get, id, file.data)) continue;
    release(file, [&](store::Transaction& tx, const store::Document& current) {
      auto read = [&](const store::DocumentPath& path) { return tx.get(path); };
      return olderThanGrace(current.data, "claimedAt") && heldByNone(read, id, current.data);
    });
  }
  return removed;
}

}  // namespace quillmere::core::files
