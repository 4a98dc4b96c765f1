/*
 * Finds every file address inside a record and claims those files for the record. collect walks
 * strings, lists and map values recursively and pulls each id out of the file route. claimFiles
 * skips files the previous record already held and refuses malformed ids before any read. Within
 * one transaction it then checks that every remaining file exists and was uploaded by the writer,
 * before marking any of them.
 */
#include "core/files/file_claims.h"

#include <algorithm>
#include <chrono>

#include "core/files/file_store.h"
#include "core/ops_support/stored_address.h"

namespace quillmere::core::files {
namespace {

using store::Value;

// Only values are scanned; map keys are not. The id is the text after the route up to the first
// "?", "#" or "/". For example, the route followed by "abc?x=1" yields "abc". Each id is kept
// once.
void collect(const Value& value, std::vector<std::string>& ids) {
  if (value.isString()) {
    std::string_view text = value.string();
    if (!text.starts_with(ops_support::kFileRoute)) return;
    auto rest = text.substr(ops_support::kFileRoute.size());
    auto id = std::string(rest.substr(0, rest.find_first_of("?#/")));
    if (!id.empty() && std::ranges::find(ids, id) == ids.end()) ids.push_back(std::move(id));
  } else if (value.isList()) {
    for (const auto& entry : value.list()) collect(entry, ids);
  } else if (value.isMap()) {
    for (const auto& [key, entry] : value.map()) collect(entry, ids);
  }
}

}  // namespace

std::vector<std::string> fileIdsIn(const Value& record) {
  std::vector<std::string> ids;
  collect(record, ids);
  return ids;
}

void claimFiles(store::Store& store, std::string_view uid, const store::DocumentPath& holder,
                const Value& record, const Value& previous) {
  // Files already in the previous record are neither checked nor claimed again, so keeping an
  // attachment through an edit does not renew its claim.
  auto known = fileIdsIn(previous);
  std::vector<std::string> fresh;
  for (auto& id : fileIdsIn(record)) {
    if (std::ranges::find(known, id) != known.end()) continue;
    // An id that is not 32 characters is refused as not found before any store read.
    if (id.size() != 32) throw ops::OperationError(store::ErrorCode::kNotFound, "File not found.");
    fresh.push_back(std::move(id));
  }
  // Nothing new means no transaction at all.
  if (fresh.empty()) return;
  auto files = store::CollectionPath::parse(kFilesCollection);
  // Milliseconds since the epoch, computed once before the transaction begins.
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  store.runTransaction([&](store::Transaction& tx) {
    std::vector<store::DocumentPath> paths;
    // Every file is read and checked before any is updated, so one missing or foreign file leaves
    // none claimed.
    for (const auto& id : fresh) {
      auto path = files.document(id);
      auto file = tx.get(path);
      if (!file) throw ops::OperationError(store::ErrorCode::kNotFound, "File not found.");
      const auto* owner = file->data.find("uploadedBy");
      if (!owner || !owner->isString() || owner->string() != uid) {
        throw ops::OperationError(store::ErrorCode::kPermissionDenied,
                                  "Only files you uploaded can be attached.");
      }
      paths.push_back(std::move(path));
    }
    // Every claim renews `claimedAt`, so the sweep leaves a file alone while a
    // record that has just claimed it is still being written.
    for (const auto& path : paths) {
      // holders takes the record path through arrayUnion, so claiming again from the same record
      // adds it only once.
      tx.update(path, {store::FieldUpdate("claimed", true), store::FieldUpdate("claimedAt", now)},
                {store::FieldTransform::arrayUnion("holders", Value::List{holder.str()})});
    }
  });
}

}  // namespace quillmere::core::files
