// The wire form of a document, D = {"path":"ideas/abc","id":"abc","data":{...}}.
//
// Thread-safety: pure functions.
#pragma once

#include <string>

#include "document.h"

namespace quillmere::store {

// Throws StoreError(invalid-argument) when the data cannot be encoded (see
// encodeJson).
std::string encodeDocumentJson(const Document& document);
void appendDocumentJson(std::string& out, const Document& document);

}  // namespace quillmere::store
