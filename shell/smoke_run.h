// SmokeRun: the scripted check behind `quillmere --smoke-test`. It waits for
// the interface to mount in the window, checks that the page can use its
// server (a read and the live connection), prints one line describing the
// window and the start-up timeline, and ends the main loop. Used by the desktop test
// under Xvfb and by the start-up benchmark.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "desktop_window.h"

namespace quillmere::shell {

class SmokeRun {
 public:
  // `process_start` is taken first thing in main(); `timeout` bounds the wait.
  SmokeRun(DesktopWindow& window, std::chrono::system_clock::time_point process_start,
           std::chrono::seconds timeout);
  ~SmokeRun();
  SmokeRun(const SmokeRun&) = delete;
  SmokeRun& operator=(const SmokeRun&) = delete;

  // The built-in server is listening (for the report's timeline).
  void serverReady();

  // 0 once the interface mounted; 1 when it did not in time or failed.
  int exitCode() const { return exit_code_; }

 private:
  static gboolean onTick(gpointer self);
  static gboolean onMapped(GtkWidget* window, GdkEvent* event, gpointer self);
  static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static void onEvaluated(GObject* view, GAsyncResult* result, gpointer self);
  static void onProbed(GObject* view, GAsyncResult* result, gpointer self);
  void finish(int exit_code, const std::string& line);

  DesktopWindow& window_;
  std::chrono::system_clock::time_point process_start_;
  std::chrono::steady_clock::time_point deadline_;
  std::optional<std::chrono::system_clock::time_point> server_ready_, mapped_, committed_;
  guint timer_ = 0;
  bool pending_ = false;
  bool probing_ = false;  // painted; the server probe is running
  bool done_ = false;
  std::string report_;
  int exit_code_ = 1;
};

}  // namespace quillmere::shell
