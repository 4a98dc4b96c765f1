/*
 * Bridges page script messages to the desktop notification service over the session D-Bus. The
 * constructor connects to the bus, subscribes to the service's signals and registers a script
 * message handler. onMessage reads title, body and link from a posted object, and show sends a
 * Notify call whose answer, in onShown, records the returned id against the link in shown_. A
 * later action signal for that id makes onBusSignal remove it and open route the window to the
 * link, while a close signal just drops the entry. Without a bus, the constructor stops early and
 * registers nothing.
 */
#include "desktop_notifications.h"

#include <cstdio>
#include <memory>

#include "app_settings.h"

namespace quillmere::shell {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// The name the page posts to; it is also the detail of the script-message-received signal.
constexpr const char* kHandler = "quillmereNotify";

// An answer from the service may come after the window is gone: it learns
// through the cancellable whether to go on.
struct PendingShow {
  DesktopNotifications* owner;
  // Carried into onShown so the id the service returns can be paired with the link.
  std::string link;
};

// Markup escaping makes text such as '<' in the body show literally.
std::string escaped(const std::string& text) {
  std::unique_ptr<gchar, decltype(&g_free)> out(g_markup_escape_text(text.c_str(), -1), g_free);
  return out.get();
}

std::string textProperty(JSCValue* object, const char* name) {
  GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, name));
  // A missing or non-string property gives an empty string instead of dropping the whole message.
  if (!value || !jsc_value_is_string(value.get())) return {};
  std::unique_ptr<char, decltype(&g_free)> text(jsc_value_to_string(value.get()), g_free);
  return text ? text.get() : "";
}

}  // namespace

DesktopNotifications::DesktopNotifications(GtkWindow* window, WebKitWebView* view)
    : window_(window),
      view_(view),
      content_(webkit_web_view_get_user_content_manager(view)),
      cancellable_(g_cancellable_new()) {
  GError* error = nullptr;
  bus_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  if (!bus_) {
    std::fprintf(stderr, "quillmere: no session bus, system notifications are off (%s)\n",
                 error ? error->message : "unknown");
    g_clear_error(&error);
    return;
  }
  signal_subscription_ = g_dbus_connection_signal_subscribe(
      bus_.get(), kService, kService, nullptr, kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
      &DesktopNotifications::onBusSignal, this, nullptr);
  g_signal_connect(content_, (std::string("script-message-received::") + kHandler).c_str(),
                   G_CALLBACK(&DesktopNotifications::onMessage), this);
  webkit_user_content_manager_register_script_message_handler(content_, kHandler);
}

DesktopNotifications::~DesktopNotifications() {
  // Cancelling first makes pending Notify calls finish with G_IO_ERROR_CANCELLED, so onShown
  // returns before touching this object.
  g_cancellable_cancel(cancellable_.get());
  // Without a bus nothing was subscribed or registered, so there is nothing to undo.
  if (!bus_) return;
  g_dbus_connection_signal_unsubscribe(bus_.get(), signal_subscription_);
  webkit_user_content_manager_unregister_script_message_handler(content_, kHandler);
  g_signal_handlers_disconnect_by_data(content_, this);
}

void DesktopNotifications::onMessage(WebKitUserContentManager*, WebKitJavascriptResult* message,
                                     gpointer self) {
  auto* value = webkit_javascript_result_get_js_value(message);
  if (!jsc_value_is_object(value)) return;
  static_cast<DesktopNotifications*>(self)->show(
      textProperty(value, "title"), textProperty(value, "body"), textProperty(value, "link"));
}

void DesktopNotifications::show(const std::string& title, const std::string& body,
                                const std::string& link) {
  GVariantBuilder actions;
  g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
  // "default" is the click on the notification itself.
  g_variant_builder_add(&actions, "s", "default");
  g_variant_builder_add(&actions, "s", "Open");
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string("quillmere"));
  // The arguments in order are: app name, replaces-id 0 (a new notification), icon name, summary,
  // body, actions, hints, and timeout -1 (the server's default).
  auto* parameters =
      g_variant_new("(susssasa{sv}i)", std::string(kProductName).c_str(), 0u, "quillmere",
                    title.c_str(), escaped(body).c_str(), &actions, &hints, -1);
  // The floating parameters variant is consumed by the call, and the PendingShow is freed in
  // onShown whatever the outcome.
  g_dbus_connection_call(bus_.get(), kService, kPath, kService, "Notify", parameters,
                         G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, cancellable_.get(),
                         &DesktopNotifications::onShown, new PendingShow{this, link});
}

void DesktopNotifications::onShown(GObject* bus, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PendingShow> pending(static_cast<PendingShow*>(data));
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
  if (!reply) {
    if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
      std::fprintf(stderr, "quillmere: the desktop did not show a notification (%s)\n",
                   error->message);
    }
    g_clear_error(&error);
    return;
  }
  guint32 id = 0;
  g_variant_get(reply, "(u)", &id);
  g_variant_unref(reply);
  // shown_ gains one entry per shown notification and keeps it until an action or close signal
  // removes it.
  pending->owner->shown_[id] = std::move(pending->link);
}

// Only in-application paths are opened, as the interface's own route.
void DesktopNotifications::open(const std::string& link) {
  gtk_window_present(window_);
  // A link that does not start with '/', such as a full address, only raises the window.
  if (link.empty() || link[0] != '/') return;
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "link", "s", link.c_str());
  // The link is passed as a function argument rather than spliced into the script, so quotes
  // inside it cannot change the code.
  webkit_web_view_call_async_javascript_function(view_, "location.hash = '#' + link;", -1,
                                                 g_variant_dict_end(&arguments), nullptr, nullptr,
                                                 nullptr, nullptr, nullptr);
}

void DesktopNotifications::onBusSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                       const gchar* signal, GVariant* parameters, gpointer data) {
  auto* self = static_cast<DesktopNotifications*>(data);
  guint32 id = 0;
  if (g_strcmp0(signal, "ActionInvoked") == 0 &&
      g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
    // Each signal's exact type is checked before unpacking; the action key itself is not read.
    g_variant_get(parameters, "(u&s)", &id, nullptr);
    auto it = self->shown_.find(id);
    if (it == self->shown_.end()) return;
    // The link is copied before erase, so open gets a string that is still alive.
    auto link = it->second;
    self->shown_.erase(it);
    self->open(link);
  } else if (g_strcmp0(signal, "NotificationClosed") == 0 &&
             g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
    g_variant_get(parameters, "(uu)", &id, nullptr);
    self->shown_.erase(id);
  }
}

}  // namespace quillmere::shell
