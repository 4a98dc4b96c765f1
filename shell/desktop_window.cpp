#include "desktop_window.h"

#include <cstdio>

#include "app_settings.h"
#include "asset_scheme.h"
#include "platform/json_error.h"
#include "shell_icons.h"

namespace quillmere::shell {
namespace {

GObjectPtr<GdkPixbuf> windowIcon() {
  assets::AssetTable icons(shell_icons());
  auto png = icons.find("/256x256.png");
  if (!png) return nullptr;
  auto bytes = assets::decompress(*png);
  GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
  if (!gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()),
                               bytes.size(), nullptr) ||
      !gdk_pixbuf_loader_close(loader.get(), nullptr)) {
    return nullptr;
  }
  auto* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  return GObjectPtr<GdkPixbuf>(pixbuf ? GDK_PIXBUF(g_object_ref(pixbuf)) : nullptr);
}

void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer) {
  std::fprintf(stderr, "quillmere: the page's web process ended unexpectedly (%s)\n",
               reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory limit" : "crash");
}

}  // namespace

DesktopWindow::DesktopWindow(const WindowOptions& options, const platform::AssetSite& site)
    : start_uri_(options.start_uri) {
  auto data_dir = (options.storage_dir / "data").string();
  auto cache_dir = (options.storage_dir / "cache").string();
  GObjectPtr<WebKitWebsiteDataManager> data_manager(WEBKIT_WEBSITE_DATA_MANAGER(
      g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data_dir.c_str(),
                   "base-cache-directory", cache_dir.c_str(), nullptr)));
  context_.reset(webkit_web_context_new_with_website_data_manager(data_manager.get()));
  registerAssetScheme(context_.get(), site);

  auto* content = webkit_user_content_manager_new();
  if (!options.backend_origin_for_page.empty()) {
    // A JSON string is a JavaScript string literal.
    auto source =
        "window.quillmereBackend = " + platform::jsonQuote(options.backend_origin_for_page) + ";";
    auto* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }

  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(),
                                       "user-content-manager", content, nullptr));
  g_object_unref(content);  // the view holds its own reference
  auto* settings = webkit_web_view_get_settings(view_);
  // The interface's console (error reports, warnings) goes to our standard output.
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, options.developer_tools);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), nullptr);

  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_widget_set_name(GTK_WIDGET(window_), std::string(kWindowLabel).c_str());
  gtk_window_set_title(window_, std::string(kWindowTitle).c_str());
  gtk_window_set_default_size(window_, kInitialWidth, kInitialHeight);
  if (auto icon = windowIcon()) gtk_window_set_icon(window_, icon.get());
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_signal_connect(window_, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
}

void DesktopWindow::show() {
  gtk_widget_show_all(GTK_WIDGET(window_));
  webkit_web_view_load_uri(view_, start_uri_.c_str());
}

}  // namespace quillmere::shell
