// How operations hand stored documents back to the interface.
#pragma once

#include <string>

#include "platform/store/document.h"

namespace quillmere::core::ops_support {

// The document's data with its id as `id`, the shape the interface's reads give.
inline store::Value withId(const store::Document& document) {
  auto data = document.data;
  data.map()["id"] = std::string(document.id());
  return data;
}

}  // namespace quillmere::core::ops_support
