// Records that hold file addresses (chat messages, ideas) claim those files
// when they are written, so the sweep keeps them. A record may only bring in
// files its writer uploaded: an address seen elsewhere cannot be copied into
// a record someone else may read, so losing access to a record (an idea
// turning private) also ends access to its files.
//
// Thread-safety: pure functions over the store.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ops/operations.h"
#include "platform/store/document_path.h"
#include "platform/store/store.h"
#include "platform/store/value.h"

namespace quillmere::core::files {

// The ids of the files whose addresses ("/v1/files/<id>") appear anywhere in `record`.
std::vector<std::string> fileIdsIn(const store::Value& record);

// Marks the files of `record` claimed by `holder` (the record's path), in one
// transaction. Throws OperationError: permission-denied when one was uploaded
// by someone other than `uid`, not-found when one does not exist. Files
// already held by `previous` (the record before an edit) are not checked
// again. The sweep releases a claimed file once none of its holders holds it.
void claimFiles(store::Store& store, std::string_view uid, const store::DocumentPath& holder,
                const store::Value& record, const store::Value& previous = store::Value());

}  // namespace quillmere::core::files
