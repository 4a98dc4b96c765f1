// DesktopWindow: the one native window ("main") with its web view, on a web
// context whose storage lives in the user's data folder. It shows the
// interface as served by the server it talks to (see app_origin.h), keeps
// navigation on that origin, hands other addresses to the user's browser,
// opens the page's pop-ups (Google sign-in) as child windows, saves
// downloads and shows the interface's notifications on the desktop.
//
// Lives on the GTK main thread only.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "desktop_notifications.h"
#include "downloads.h"
#include "gobject_ptr.h"

namespace quillmere::shell {

struct WindowOptions {
  std::filesystem::path storage_dir;  // web view's local storage and caches
  bool developer_tools = false;
  // Driven by a WebDriver (WebKitWebDriver starts the program with
  // --automation): the view accepts the driver's session.
  bool automation = false;
  // Downloads are saved here without a dialog (automation, tests).
  std::optional<std::filesystem::path> download_folder;
};

class DesktopWindow {
 public:
  explicit DesktopWindow(const WindowOptions& options);
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Shows the window; closing it quits the main loop.
  void show();
  // Starts the engine's web and network processes on an empty page, so they
  // are up by the time the interface's address is known.
  void startEngine();
  // Loads the interface: the server's entry page, or a development server.
  // Navigation stays on that address's origin.
  void load(const std::string& start_uri);

  GtkWindow* window() const { return window_; }
  WebKitWebView* view() const { return view_; }

 private:
  static gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);
  static GtkWidget* onCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer self);
  static gboolean onLoadFailed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri,
                               GError* error, gpointer self);
  static void onAutomationStarted(WebKitWebContext* context, WebKitAutomationSession* session,
                                  gpointer self);

  GObjectPtr<WebKitWebContext> context_;
  GtkWindow* window_ = nullptr;  // owned by GTK: destroyed when closed
  WebKitWebView* view_ = nullptr;
  std::string start_uri_;
  std::string app_origin_;
  std::unique_ptr<Downloads> downloads_;
  std::unique_ptr<DesktopNotifications> notifications_;
};

}  // namespace quillmere::shell
