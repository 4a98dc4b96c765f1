// The operations a backend registers must be exactly those of the operation
// manifest (server/core/operations/operations.json), which also generates the
// interface's callers and the operations reference: an operation missing
// from it would have no caller and no documented access rule, an entry
// without an implementation would answer "not-found".
//
// Thread-safety: pure functions.
#pragma once

#include <string>
#include <vector>

#include "platform/ops/operations.h"

namespace quillmere::core {

// One sentence per difference between `operations` and the manifest, in name
// order; empty when they agree.
std::vector<std::string> manifestMismatches(const ops::Operations& operations);

// Throws std::logic_error naming every mismatch.
void requireManifestRegistrations(const ops::Operations& operations);

}  // namespace quillmere::core
