/*
 * Builds the one window and its web view and decides where each navigation goes. The constructor
 * makes a web context whose data and cache folders sit under the storage folder, a view on that
 * context and a toplevel window holding it, then attaches the download and notification helpers to
 * them. load records the start address and its origin. onDecidePolicy compares each request
 * against that origin through destinationOf, keeping the view's own pages and sending others to
 * the browser. onLoadFailed swaps a failed load for a local page that links back to the start
 * address.
 */
#include "desktop_window.h"

#include <cstdio>

#include "app_origin.h"
#include "app_settings.h"
#include "popup_window.h"
#include "shell_icons.h"
#include "view_settings.h"

namespace quillmere::shell {
namespace {

// Decodes the 256-pixel PNG from the embedded icon table into a pixbuf; a missing entry or any
// decoding failure yields null, and the constructor then leaves the window without an icon.
GObjectPtr<GdkPixbuf> windowIcon() {
  assets::AssetTable icons(shell_icons());
  auto png = icons.find("/256x256.png");
  if (!png) return nullptr;
  auto bytes = assets::decompress(*png);
  GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
  // The loader must be closed before it hands out a finished pixbuf, so a failed write or a failed
  // close ends decoding with no icon.
  if (!gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()),
                               bytes.size(), nullptr) ||
      !gdk_pixbuf_loader_close(loader.get(), nullptr)) {
    return nullptr;
  }
  auto* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  // The loader owns its pixbuf, so an extra reference is taken here before the loader is released
  // when this function returns.
  return GObjectPtr<GdkPixbuf>(pixbuf ? GDK_PIXBUF(g_object_ref(pixbuf)) : nullptr);
}

// Only reports the end of the web process on standard error; nothing here reloads the page.
void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer) {
  std::fprintf(stderr, "quillmere: the page's web process ended unexpectedly (%s)\n",
               reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory limit" : "crash");
}

// Shown in place of the interface when its server cannot be reached (a team
// server that is down, a wrong --backend).
std::string unreachablePage(const std::string& start_uri, const char* reason) {
  // Escapes markup characters in the text put into the page, so a start address or an error
  // message containing < or & is shown as text.
  auto escaped = [](std::string_view text) {
    std::unique_ptr<gchar, decltype(&g_free)> out(
        g_markup_escape_text(text.data(), static_cast<gssize>(text.size())), g_free);
    return std::string(out.get());
  };
  // The start address is used twice: shown as text and as the Try again link, which loads the
  // interface again from its entry page.
  return "<!doctype html><meta charset=utf-8><title>Quillmere</title>"
         "<body style=\"font:16px sans-serif;margin:15vh auto;max-width:28em;text-align:center\">"
         "<h1 style=\"font-size:1.4em\">Cannot reach the Quillmere server</h1><p>" +
         escaped(start_uri) + "<br><small>" + escaped(reason) + "</small></p><p><a href=\"" +
         escaped(start_uri) + "\">Try again</a></p>";
}

}  // namespace

DesktopWindow::DesktopWindow(const WindowOptions& options) {
  // Both folders sit under storage_dir, e.g. storage_dir/data and storage_dir/cache, so the page's
  // storage is kept from one run to the next.
  auto data_dir = (options.storage_dir / "data").string();
  auto cache_dir = (options.storage_dir / "cache").string();
  GObjectPtr<WebKitWebsiteDataManager> data_manager(WEBKIT_WEBSITE_DATA_MANAGER(
      g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data_dir.c_str(),
                   "base-cache-directory", cache_dir.c_str(), nullptr)));
  setNetworkProcessMemoryPressure();
  auto* pressure = webProcessMemoryPressure();
  context_.reset(WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager",
                                                 data_manager.get(), "memory-pressure-settings",
                                                 pressure, nullptr)));
  webkit_memory_pressure_settings_free(pressure);
  // Automation is allowed on the context only with the option; onAutomationStarted then names the
  // session and hands the driver this window's view.
  if (options.automation) {
    webkit_web_context_set_automation_allowed(context_.get(), TRUE);
    g_signal_connect(context_.get(), "automation-started",
                     G_CALLBACK(&DesktopWindow::onAutomationStarted), this);
  }

  // The context is a construction property, so the view uses that context's storage from its first
  // load.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(),
                                       "is-controlled-by-automation", options.automation, nullptr));
  auto* settings = webkit_web_view_get_settings(view_);
  applyLightSettings(context_.get(), settings);
  // The interface's console (error reports, warnings) goes to our standard output.
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  // Developer extras (the inspector) are on only when the options ask for them.
  webkit_settings_set_enable_developer_extras(settings, options.developer_tools);
  // Pop-ups come only from the page's own scripts (the Google sign-in window).
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  // Every handler except the first gets this object as its data, so they read start_uri_,
  // app_origin_ and window_ from it.
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), nullptr);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(&DesktopWindow::onDecidePolicy), this);
  g_signal_connect(view_, "create", G_CALLBACK(&DesktopWindow::onCreate), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(&DesktopWindow::onLoadFailed), this);

  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_widget_set_name(GTK_WIDGET(window_), std::string(kWindowLabel).c_str());
  gtk_window_set_title(window_, std::string(kWindowTitle).c_str());
  gtk_window_set_default_size(window_, kInitialWidth, kInitialHeight);
  if (auto icon = windowIcon()) gtk_window_set_icon(window_, icon.get());
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  // Destroying the window ends gtk_main, so closing it quits the program's main loop.
  g_signal_connect(window_, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  // The page or a driver ending its session closes the view: the window goes with it.
  g_signal_connect_swapped(view_, "close", G_CALLBACK(gtk_widget_destroy), window_);

  // Downloads listen on the context and notifications on the view; both get the window as parent
  // for their dialogs and for raising it.
  downloads_ = std::make_unique<Downloads>(context_.get(), window_, options.download_folder);
  notifications_ = std::make_unique<DesktopNotifications>(window_, view_);
}

void DesktopWindow::show() { gtk_widget_show_all(GTK_WIDGET(window_)); }

void DesktopWindow::startEngine() { webkit_web_view_load_uri(view_, "about:blank"); }

// The origin is stored before loading because this very load already passes through
// onDecidePolicy, which compares each address against app_origin_.
void DesktopWindow::load(const std::string& start_uri) {
  start_uri_ = start_uri;
  app_origin_ = originOf(start_uri);
  webkit_web_view_load_uri(view_, start_uri_.c_str());
}

// Returns TRUE when it has decided itself, FALSE to leave the decision to WebKit's default.
gboolean DesktopWindow::onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                       WebKitPolicyDecisionType type, gpointer data) {
  auto* self = static_cast<DesktopWindow*>(data);
  // A main-frame document the view cannot display, e.g. an archive, is turned into a download;
  // every other response follows the default.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (webkit_response_policy_decision_is_main_frame_main_resource(response) &&
        !webkit_response_policy_decision_is_mime_type_supported(response)) {
      webkit_policy_decision_download(decision);
      return TRUE;
    }
    return FALSE;
  }
  auto* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  auto destination = destinationOf(uri, self->app_origin_);
  // A navigation counts as the user's after a gesture or a link click; only those may open the
  // browser, so a scripted move to another site is just refused.
  bool by_user =
      webkit_navigation_action_is_user_gesture(action) ||
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;

  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // A script's window.open gets a pop-up window (see onCreate); a link
    // that opens a new window shows our own pages here and others in the browser.
    if (webkit_navigation_action_get_navigation_type(action) !=
        WEBKIT_NAVIGATION_TYPE_LINK_CLICKED) {
      return FALSE;
    }
    // Own pages load in this view instead of a new window and other links go to the browser;
    // either way the new window itself is refused, and any other destination is only ignored.
    if (destination == Destination::kWindow) webkit_web_view_load_uri(view, uri);
    if (destination == Destination::kBrowser) openInBrowser(self->window_, uri);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // Navigations the window keeps proceed by default; all others are refused in the view and opened
  // in the browser only when by_user.
  if (destination == Destination::kWindow) return FALSE;
  if (destination == Destination::kBrowser && by_user) openInBrowser(self->window_, uri);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// The returned view is not shown yet; the ready-to-show handler from createPopup later puts it in
// its own window.
GtkWidget* DesktopWindow::onCreate(WebKitWebView* view, WebKitNavigationAction*, gpointer data) {
  auto* self = static_cast<DesktopWindow*>(data);
  return GTK_WIDGET(createPopup(view, self->window_));
}

gboolean DesktopWindow::onLoadFailed(WebKitWebView* view, WebKitLoadEvent, gchar* uri,
                                     GError* error, gpointer data) {
  auto* self = static_cast<DesktopWindow*>(data);
  // Cancelled loads, refused navigations and loads that became downloads are no failures.
  if (error->domain == WEBKIT_POLICY_ERROR || error->domain == WEBKIT_DOWNLOAD_ERROR ||
      error->domain == WEBKIT_PLUGIN_ERROR ||
      g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
    return FALSE;
  }
  // The error page always names the start address, even when another page failed, so Try again
  // goes back to the interface's entry.
  auto page = unreachablePage(self->start_uri_, error->message);
  // Loaded as alternate content for the failed uri, so the view keeps that address; returning TRUE
  // keeps WebKit's own error page away.
  webkit_web_view_load_alternate_html(view, page.c_str(), uri, nullptr);
  return TRUE;
}

// Names the application for the driver's session and answers its requests for a browsing context
// with the existing view, so no second window is made.
void DesktopWindow::onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session,
                                        gpointer data) {
  auto* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(kProductName).c_str());
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // The driver's browsing context is the window's own view.
  g_signal_connect(session, "create-web-view",
                   G_CALLBACK(+[](WebKitAutomationSession*, gpointer self) -> WebKitWebView* {
                     return static_cast<DesktopWindow*>(self)->view_;
                   }),
                   data);
}

}  // namespace quillmere::shell
