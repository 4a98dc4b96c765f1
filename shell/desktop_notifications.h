// DesktopNotifications: the interface's system notifications shown through
// the desktop's notification service (the org.freedesktop.Notifications
// interface on the session bus), since the window has no push service. The
// interface posts {title, body, link} to the script message handler
// "quillmereNotify"; clicking the notification raises the window, minimised
// or not, and opens the link (an in-application path) in it. Without a
// session bus or a notification service, notifications are dropped quietly.
//
// Lives on the GTK main thread only.
#pragma once

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <string>

#include "gobject_ptr.h"

namespace quillmere::shell {

class DesktopNotifications {
 public:
  DesktopNotifications(GtkWindow* window, WebKitWebView* view);
  ~DesktopNotifications();
  DesktopNotifications(const DesktopNotifications&) = delete;
  DesktopNotifications& operator=(const DesktopNotifications&) = delete;

 private:
  static void onMessage(WebKitUserContentManager* manager, WebKitJavascriptResult* message,
                        gpointer self);
  static void onShown(GObject* bus, GAsyncResult* result, gpointer pending);
  static void onBusSignal(GDBusConnection* bus, const gchar* sender, const gchar* path,
                          const gchar* interface, const gchar* signal, GVariant* parameters,
                          gpointer self);

  void show(const std::string& title, const std::string& body, const std::string& link);
  void open(const std::string& link);

  GtkWindow* window_;
  WebKitWebView* view_;
  WebKitUserContentManager* content_;
  GObjectPtr<GDBusConnection> bus_;
  GObjectPtr<GCancellable> cancellable_;
  guint signal_subscription_ = 0;
  // The link of each notification on screen, by the service's id.
  std::map<guint32, std::string> shown_;
};

}  // namespace quillmere::shell
