// Content type of an embedded asset, decided once at build time by the
// generator and stored in the table.
#pragma once

#include <string_view>

namespace quillmere::assets {

// The type for `path`'s extension when it is a known one (case-insensitive);
// otherwise sniffed from the leading bytes of `body`. Text types carry
// "; charset=utf-8". Never empty: unknown binary data is
// "application/octet-stream".
std::string_view contentTypeFor(std::string_view path, std::string_view body);

// Whether `bytes` is well-formed UTF-8 (no overlong forms, surrogates or code
// points past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

}  // namespace quillmere::assets
