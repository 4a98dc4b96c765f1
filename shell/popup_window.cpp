/*
 * Builds child windows for the views the page opens by script. createPopup makes a view related to
 * the opener, sharing its settings, user content and automation flag, and connects three handlers:
 * onReadyToShow wraps the view in a transient window centred on the main one, onPopupPolicy lets
 * any web address load in it, and onClose destroys its window.
 */
#include "popup_window.h"

#include <cstdio>

#include "app_origin.h"

namespace quillmere::shell {
namespace {

// Used when the page asked for no size of its own.
constexpr int kDefaultWidth = 500;
constexpr int kDefaultHeight = 650;

// Null while the view is not in a window yet, e.g. before ready-to-show.
GtkWindow* windowOf(WebKitWebView* view) {
  auto* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

// A sign-in window goes through the identity provider's pages, so any web
// address may load in it; a link it opens in a new window goes to the browser.
gboolean onPopupPolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                       WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A web address is one for which originOf finds an origin, or about:blank.
  bool web = !originOf(uri).empty() || std::string_view(uri) == "about:blank";
  // Only in-place navigations to web addresses load; new-window requests and other addresses are
  // refused and go to the browser only when destinationOf, with no origin of its own, picks it.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && web) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  if (destinationOf(uri, "") == Destination::kBrowser) openInBrowser(windowOf(view), uri);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void onTitle(WebKitWebView* view, GParamSpec*, gpointer window) {
  const char* title = webkit_web_view_get_title(view);
  // A missing or empty title falls back to "Sign in".
  gtk_window_set_title(GTK_WINDOW(window), title && *title ? title : "Sign in");
}

void onClose(WebKitWebView* view, gpointer) {
  if (auto* window = windowOf(view)) gtk_widget_destroy(GTK_WIDGET(window));
}

void onReadyToShow(WebKitWebView* view, gpointer main_window) {
  auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  // Transient for the main window and destroyed with it, so a pop-up stays above it and never
  // outlives it.
  gtk_window_set_transient_for(window, GTK_WINDOW(main_window));
  gtk_window_set_destroy_with_parent(window, TRUE);
  gtk_window_set_position(window, GTK_WIN_POS_CENTER_ON_PARENT);
  GdkRectangle asked{};
  // The size the page asked for; zero width or height falls back to the defaults, e.g. 0 by 0
  // gives 500 by 650.
  webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(view), &asked);
  gtk_window_set_default_size(window, asked.width > 0 ? asked.width : kDefaultWidth,
                              asked.height > 0 ? asked.height : kDefaultHeight);
  // Set once now, since notify::title only reports later changes.
  onTitle(view, nullptr, window);
  g_signal_connect(view, "notify::title", G_CALLBACK(onTitle), window);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(GTK_WIDGET(window));
}

}  // namespace

WebKitWebView* createPopup(WebKitWebView* opener, GtkWindow* main_window) {
  // What webkit_web_view_new_with_related_view() does, plus the opener's
  // automation flag: a driven window's pop-ups must be driven too.
  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", opener, "settings",
                   webkit_web_view_get_settings(opener), "user-content-manager",
                   webkit_web_view_get_user_content_manager(opener), "is-controlled-by-automation",
                   webkit_web_view_is_controlled_by_automation(opener), nullptr));
  g_signal_connect(view, "decide-policy", G_CALLBACK(onPopupPolicy), nullptr);
  g_signal_connect(view, "ready-to-show", G_CALLBACK(onReadyToShow), main_window);
  g_signal_connect(view, "close", G_CALLBACK(onClose), nullptr);
  return view;
}

void openInBrowser(GtkWindow* parent, const char* uri) {
  GError* error = nullptr;
  // A failure is only logged on standard error, and the error is freed afterwards.
  if (!gtk_show_uri_on_window(parent, uri, GDK_CURRENT_TIME, &error)) {
    std::fprintf(stderr, "quillmere: cannot open %s in a browser: %s\n", uri,
                 error ? error->message : "no program for it");
    g_clear_error(&error);
  }
}

}  // namespace quillmere::shell
