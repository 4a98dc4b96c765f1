// PagePreview: the document title and the social-preview summary of one of
// the interface's pages (its <title>, description, Open Graph and Twitter
// tags), filled into the entry document served for that page's address so
// that link previews name what the link shows.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere::platform {

struct PagePreview {
  std::string title;
  std::string description;
};

// The preview for a decoded request path, or nullopt for the generic entry
// document. Called on the I/O threads for page requests; must be safe to call
// concurrently and must only say what a signed-out visitor may read.
using PagePreviewSource = std::function<std::optional<PagePreview>(std::string_view path)>;

}  // namespace quillmere::platform
