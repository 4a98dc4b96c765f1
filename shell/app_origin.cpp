/*
 * Reduces addresses to origins and sorts navigations into where they belong. originOf parses with
 * GLib's GUri in encoded mode, accepts only http and https addresses that have a host, and
 * rebuilds a normalised origin string. destinationOf compares that string with the app's origin,
 * handling about: documents, blob: addresses and mailto as special cases; schemeOf serves only its
 * fallback.
 */
#include "app_origin.h"

#include <glib.h>

#include <memory>

namespace quillmere::shell {
namespace {

struct UriUnref {
  void operator()(GUri* uri) const { g_uri_unref(uri); }
};

// Text before the first colon, or empty when there is none; it is not lowercased here.
std::string_view schemeOf(std::string_view uri) {
  auto colon = uri.find(':');
  return colon == std::string_view::npos ? std::string_view{} : uri.substr(0, colon);
}

}  // namespace

std::string originOf(std::string_view uri) {
  std::string text(uri);
  std::unique_ptr<GUri, UriUnref> parsed(
      g_uri_parse(text.c_str(), static_cast<GUriFlags>(G_URI_FLAGS_ENCODED), nullptr));
  // A hostless address such as "mailto:x" gets no origin and falls to the caller's other cases.
  if (!parsed || !g_uri_get_host(parsed.get())) return {};
  std::unique_ptr<gchar, decltype(&g_free)> scheme(
      g_ascii_strdown(g_uri_get_scheme(parsed.get()), -1), g_free);
  std::string_view name = scheme.get();
  if (name != "http" && name != "https") return {};
  std::unique_ptr<gchar, decltype(&g_free)> host(g_ascii_strdown(g_uri_get_host(parsed.get()), -1),
                                                 g_free);
  std::string origin = std::string(name) + "://";
  std::string_view host_text = host.get();
  // GUri hands IPv6 literals back without their brackets.
  if (host_text.find(':') != std::string_view::npos) {
    origin += "[" + std::string(host_text) + "]";
  } else {
    origin += host_text;
  }
  int port = g_uri_get_port(parsed.get());
  bool default_port =
      port == -1 || (name == "http" && port == 80) || (name == "https" && port == 443);
  if (!default_port) origin += ":" + std::to_string(port);
  return origin;
}

Destination destinationOf(std::string_view uri, std::string_view app_origin) {
  // about:blank, and blob: documents the page made itself (blob: carries the
  // maker's origin, so only the interface's own count).
  if (uri == "about:blank" || uri == "about:srcdoc") return Destination::kWindow;
  if (uri.starts_with("blob:")) {
    return originOf(uri.substr(5)) == app_origin ? Destination::kWindow : Destination::kRefused;
  }
  auto origin = originOf(uri);
  if (!origin.empty()) return origin == app_origin ? Destination::kWindow : Destination::kBrowser;
  std::unique_ptr<gchar, decltype(&g_free)> scheme(
      g_ascii_strdown(std::string(schemeOf(uri)).c_str(), -1), g_free);
  // The scheme is lowercased, so "MAILTO:" also goes to the browser.
  return std::string_view(scheme.get()) == "mailto" ? Destination::kBrowser : Destination::kRefused;
}

}  // namespace quillmere::shell
