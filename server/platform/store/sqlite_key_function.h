// The SQL function qm_key(data, field_path): the sort key (see sort_key.h) of
// the field at the dotted path inside the JSON-encoded document `data`, as a
// BLOB, or NULL when the field is missing. Deterministic, so SQLite can use
// it in expression indexes. Malformed JSON makes the statement fail.
//
// Thread-safety: registration is per connection; the function itself keeps
// no shared state.
#pragma once

#include <sqlite3.h>

namespace quillmere::store::sqlite {

// Throws StoreError(internal) when SQLite refuses the registration.
void registerKeyFunction(sqlite3* db);

}  // namespace quillmere::store::sqlite
