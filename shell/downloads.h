// Downloads: a file the interface saves (a link with a download attribute, or
// a response the web view cannot show) is written where the user picks in a
// save dialog, or, when a download folder is set (automation, tests), into
// that folder under the suggested name without asking.
//
// GTK main thread only. Must outlive the web context it is attached to.
#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <optional>
#include <string>

#include "gobject_ptr.h"

namespace quillmere::shell {

// The suggested file name reduced to a plain name safe to create in a folder:
// no folders, no leading dots, no control characters; "download" when
// nothing is left.
std::string safeFileName(std::string_view suggested);

// `name` in `folder`, or "stem (2).ext", "stem (3).ext", ... when taken.
std::filesystem::path freePathFor(const std::filesystem::path& folder, const std::string& name);

class Downloads {
 public:
  Downloads(WebKitWebContext* context, GtkWindow* parent,
            std::optional<std::filesystem::path> fixed_folder);
  Downloads(const Downloads&) = delete;
  Downloads& operator=(const Downloads&) = delete;

 private:
  static void onStarted(WebKitWebContext*, WebKitDownload* download, gpointer self);
  static gboolean onDecideDestination(WebKitDownload* download, gchar* suggested, gpointer self);
  static void onFailed(WebKitDownload* download, GError* error, gpointer self);

  GtkWindow* parent_;
  std::optional<std::filesystem::path> fixed_folder_;
};

}  // namespace quillmere::shell
