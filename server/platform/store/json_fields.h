// Decoding chosen fields of an encoded document (value_json.h) without
// decoding the rest: one parse, then only the values at the given paths.
//
// Thread-safety: as value_json.h.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "document_path.h"
#include "value.h"

namespace quillmere::store {

// The values at `paths` (map keys, unescaped as in Value) inside an encoded
// map, in order; nullopt where a step is missing or is not a map. Throws like
// decodeJson.
std::vector<std::optional<Value>> decodeJsonFields(std::string_view json,
                                                   std::span<const FieldPath> paths);

}  // namespace quillmere::store
