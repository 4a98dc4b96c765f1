// Document: one stored record, its path, its data (always a map) and when it
// was created and last written (microsecond precision).
//
// Thread-safety: a plain value type.
#pragma once

#include <string_view>

#include "document_path.h"
#include "value.h"

namespace quillmere::store {

struct Document {
  DocumentPath path;
  Value data = Value::Map{};
  Timestamp created;
  Timestamp updated;

  std::string_view id() const { return path.id(); }
};

}  // namespace quillmere::store
