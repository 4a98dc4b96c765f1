// Server: quillmere-server's composition root. Owns the HTTP server and what
// it serves; started by the standalone program and, in-process, by the
// desktop program.
//
// Thread-safety: start() and stop() from one controlling thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "asset_site.h"
#include "config.h"
#include "host_policy.h"
#include "http_server.h"
#include "origin_policy.h"
#include "page_preview.h"

namespace quillmere::platform {

class Server {
 public:
  Server(ServerConfig config, const assets::AssetTable& assets);
  ~Server();

  // Routes for the API under /v1/ (exact paths) and its live connections;
  // both only for allowed origins. Add them before start().
  void addApiRoute(std::string path, HttpHandler handler);
  // An API route whose handler spends long on one request (password hashing,
  // sending mail, outgoing HTTPS): it runs on worker threads, off the I/O
  // threads that serve every other connection.
  void addSlowApiRoute(std::string path, HttpHandler handler);
  // A route for every path under `prefix` (such as "/v1/call/") that no exact
  // route takes; the handler reads the rest of the path itself.
  void addApiPrefixRoute(std::string prefix, HttpHandler handler);
  void addWebSocketRoute(std::string path, std::shared_ptr<WebSocketHandler> handler,
                         WebSocketLimits limits = {});
  // A GET route outside /v1/ for resources other sites load by address,
  // such as images: exact path, no origin check (the handler sets any CORS
  // headers itself). HEAD is answered too; other methods get 405. Add them
  // before start().
  void addPublicRoute(std::string path, HttpHandler handler);
  // Gives pages their own title and summary in the entry document served for
  // their address (see page_preview.h). Set it before start().
  void setPagePreviews(PagePreviewSource previews) { previews_ = std::move(previews); }
  // Lets requests to the exact `path` carry bodies of up to `bytes` (1 MiB
  // otherwise). Call before start().
  void setBodyLimit(std::string path, std::size_t bytes);

  // Prepares the data folder and starts listening; returns the bound port.
  // Throws std::runtime_error / std::system_error with a readable message.
  std::uint16_t start();
  void stop();

  // "http://host:port" of the listening socket (valid after start()).
  std::string origin() const;
  // Connections open now; 0 before start().
  std::size_t openConnections() const;
  const ServerConfig& config() const { return config_; }

 private:
  HttpResponse handle(const HttpRequest& request) const;

  ServerConfig config_;
  AssetSite site_;
  OriginPolicy origins_;
  HostPolicy hosts_;
  std::map<std::string, HttpHandler, std::less<>> api_routes_;
  std::set<std::string, std::less<>> slow_api_paths_;
  std::vector<std::pair<std::string, HttpHandler>> api_prefix_routes_;
  std::map<std::string, HttpHandler, std::less<>> public_routes_;
  PagePreviewSource previews_;
  HttpLimits limits_;
  struct PendingWebSocketRoute {
    std::string path;
    std::shared_ptr<WebSocketHandler> handler;
    WebSocketLimits limits;
  };
  std::vector<PendingWebSocketRoute> websocket_routes_;
  std::unique_ptr<HttpServer> http_;
  std::uint16_t port_ = 0;
};

EntryDocumentSettings entrySettingsFor(const ServerConfig& config, std::string backend_origin);

}  // namespace quillmere::platform
