// The title and summary of an idea's public square for link previews: the
// entry document served at /idea/{id}/public-square names the idea and its
// summary, but only for an idea a signed-out visitor may read. Any other path,
// and a private, confidential, draft or missing idea, get nothing, so the
// generic entry document is served and nothing about the idea leaks.
//
// Thread-safety: reads the store only; safe to call concurrently.
#pragma once

#include <optional>
#include <string_view>

#include "platform/page_preview.h"
#include "platform/store/store.h"

namespace quillmere::core {

std::optional<platform::PagePreview> publicSquarePreview(store::Store& store,
                                                         std::string_view path);

}  // namespace quillmere::core
