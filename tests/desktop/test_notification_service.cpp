// A stand-in for the desktop's notification service on a test session bus:
// owns org.freedesktop.Notifications, appends each notification it is asked
// to show to the log file named on the command line (one JSON line each),
// and on SIGUSR1 clicks the latest one (emits ActionInvoked "default").
// Prints "ready" once it owns the name.
#include <gio/gio.h>
#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace {

// Used both as the bus name owned in main and as the interface name on emitted signals.
constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// Introspection data for the notification interface: Notify takes application name, replaced id,
// icon, summary, body, actions, hints and timeout, and returns the new id.
constexpr const char* kInterface = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  </interface>
</node>)";

// State shared by the method handler and the SIGUSR1 handler through their user-data pointer;
// last_id 0 means nothing has been shown yet.
struct Service {
  std::FILE* log = nullptr;
  GDBusConnection* bus = nullptr;
  guint32 last_id = 0;
};

// Quotes text for the log. A quote or backslash gets a backslash, control characters below 0x20
// are dropped rather than escaped, and all other bytes pass through, so UTF-8 stays intact.
// Example: a"b followed by a newline becomes "a\"b".
std::string json(const char* text) {
  std::string out = "\"";
  for (const char* c = text; *c; ++c) {
    if (*c == '"' || *c == '\\') out += '\\';
    if (static_cast<unsigned char>(*c) < 0x20) continue;
    out += *c;
  }
  return out + "\"";
}

void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  auto* service = static_cast<Service*>(data);
  if (g_strcmp0(method, "Notify") == 0) {
    const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    guint32 replaces = 0;
    GVariantIter* actions = nullptr;
    // The &s codes borrow strings from parameters without copying, so they are valid only during
    // this call; hints and timeout are not extracted.
    g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body,
                  &actions, nullptr, nullptr);
    std::string listed;
    const gchar* action = nullptr;
    // Builds the array body: actions "default" and "Open" become "default","Open", placed between
    // the brackets written below.
    while (g_variant_iter_loop(actions, "&s", &action)) {
      listed += (listed.empty() ? "" : ",") + json(action);
    }
    // The iterator filled by the as code is owned here and must be freed.
    g_variant_iter_free(actions);
    // Ids count up from 1, one for each Notify.
    service->last_id += 1;
    std::fprintf(service->log,
                 "{\"id\":%u,\"app\":%s,\"summary\":%s,\"body\":%s,\"actions\":[%s]}\n",
                 service->last_id, json(app).c_str(), json(summary).c_str(), json(body).c_str(),
                 listed.c_str());
    // Flushed line by line so a test reading the log sees each notification as soon as Notify
    // returns.
    std::fflush(service->log);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", service->last_id));
  } else if (g_strcmp0(method, "GetCapabilities") == 0) {
    // Advertising actions tells clients they may attach clickable actions such as default.
    const gchar* capabilities[] = {"actions", "body", nullptr};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
  } else if (g_strcmp0(method, "GetServerInformation") == 0) {
    g_dbus_method_invocation_return_value(invocation,
                                          g_variant_new("(ssss)", "test", "quillmere", "1", "1.2"));
  } else {
    // CloseNotification and any other method get an empty reply; nothing is logged and no
    // NotificationClosed signal is sent.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

// Runs on the main loop rather than in signal context, because g_unix_signal_add dispatches there.
// A null destination broadcasts the signal, and nothing is emitted before the first Notify.
// G_SOURCE_CONTINUE keeps the handler for later SIGUSR1s.
gboolean clickLatest(gpointer data) {
  auto* service = static_cast<Service*>(data);
  if (service->last_id != 0) {
    g_dbus_connection_emit_signal(service->bus, nullptr, kPath, kName, "ActionInvoked",
                                  g_variant_new("(us)", service->last_id, "default"), nullptr);
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s LOG_FILE\n", argv[0]);
    // Exit status 2 marks wrong usage and 1 a failed setup.
    return 2;
  }
  Service service;
  // Append mode keeps lines from earlier runs in the same file.
  service.log = std::fopen(argv[1], "a");
  GError* error = nullptr;
  service.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!service.log || !service.bus) {
    std::fprintf(stderr, "no log file or session bus\n");
    return 1;
  }
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
  GDBusInterfaceVTable table{onCall, nullptr, nullptr, {}};
  // The object is registered before the name is requested, so a call arriving right after
  // ownership finds it.
  g_dbus_connection_register_object(service.bus, kPath, node->interfaces[0], &table, &service,
                                    nullptr, nullptr);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  // With no replacement flags, if another service already owns the name, the lost callback quits
  // the loop and main returns 0 without printing ready.
  g_bus_own_name_on_connection(
      service.bus, kName, G_BUS_NAME_OWNER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, gpointer) {
        std::printf("ready\n");
        std::fflush(stdout);
      },
      [](GDBusConnection*, const gchar*, gpointer loop) {
        std::fprintf(stderr, "could not own the name\n");
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
      },
      loop, nullptr);
  g_unix_signal_add(SIGUSR1, clickLatest, &service);
  // SIGTERM ends the loop for a normal exit; the handler removes itself after one use.
  g_unix_signal_add(
      SIGTERM,
      [](gpointer loop) {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
      },
      loop);
  g_main_loop_run(loop);
  return 0;
}
