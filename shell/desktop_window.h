// DesktopWindow: the one native window ("main") with its web view, set up on
// a web context whose storage lives in the user's data folder and which
// serves the embedded interface on the private scheme.
//
// Lives on the GTK main thread only.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <string>

#include "gobject_ptr.h"
#include "platform/asset_site.h"

namespace quillmere::shell {

struct WindowOptions {
  std::string start_uri;  // the embedded entry document, or a development server
  // Handed to a page that does not come from the embedded table (the
  // development server), which has no entry document filled in by us.
  std::string backend_origin_for_page;
  std::filesystem::path storage_dir;  // web view's local storage and caches
  bool developer_tools = false;
};

class DesktopWindow {
 public:
  DesktopWindow(const WindowOptions& options, const platform::AssetSite& site);
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Shows the window and loads the start page; closing it quits the main loop.
  void show();

  GtkWindow* window() const { return window_; }
  WebKitWebView* view() const { return view_; }

 private:
  GObjectPtr<WebKitWebContext> context_;
  GtkWindow* window_ = nullptr;  // owned by GTK: destroyed when closed
  WebKitWebView* view_ = nullptr;
  std::string start_uri_;
};

}  // namespace quillmere::shell
