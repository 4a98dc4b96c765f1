/*
 * Connects WebKit's custom URI scheme handling to an AssetSite. registerAssetScheme installs
 * onRequest for kScheme and marks the scheme secure and CORS-enabled. onRequest cuts each request
 * address down to its path and query and asks the site for it, and answer wraps the result as a
 * WebKit response. The site is reached through the raw user_data pointer, so it must stay alive
 * while the context can still issue requests.
 */
#include "asset_scheme.h"

#include <string>

#include "app_settings.h"

namespace quillmere::shell {
namespace {

void answer(WebKitURISchemeRequest* request, int status, std::string body,
            std::string_view content_type) {
  // The stream owns a copy of the body: WebKit may read it after we return.
  auto* bytes = g_bytes_new(body.data(), body.size());
  auto* stream = g_memory_input_stream_new_from_bytes(bytes);
  // The declared length is the body size, so WebKit knows the full response size up front.
  auto* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
  // WebKit wants the bare media type here; the charset of our text assets is UTF-8.
  std::string media_type(content_type.substr(0, content_type.find(';')));
  webkit_uri_scheme_response_set_content_type(response, media_type.c_str());
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void onRequest(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto& site = *static_cast<const platform::AssetSite*>(user_data);
  std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  // Everything after the authority is the target: "quillmere://app/x?y" -> "/x?y".
  auto authority = uri.find("://");
  auto slash = authority == std::string_view::npos ? authority : uri.find('/', authority + 3);
  std::string_view target = slash == std::string_view::npos ? "/" : uri.substr(slash);

  auto reply = site.get(target, false);
  // Each AssetReply status maps to one HTTP code; the error codes come with a short plain-text
  // body.
  switch (reply.status) {
    case platform::AssetReply::Status::kOk:
      return answer(request, 200, std::move(reply.body), reply.content_type);
    case platform::AssetReply::Status::kBadRequest:
      return answer(request, 400, "Bad request path\n", "text/plain");
    case platform::AssetReply::Status::kUriTooLong:
      return answer(request, 414, "Request path too long\n", "text/plain");
    case platform::AssetReply::Status::kNotFound:
      return answer(request, 404, "Not found\n", "text/plain");
  }
}

}  // namespace

void registerAssetScheme(WebKitWebContext* context, const platform::AssetSite& site) {
  std::string scheme(kScheme);
  // const_cast is only needed because user_data is a gpointer; onRequest reads the site back as
  // const.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), onRequest,
                                         const_cast<platform::AssetSite*>(&site), nullptr);
  auto* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace quillmere::shell
