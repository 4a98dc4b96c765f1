// The routes load balancers and monitoring systems call:
//   /healthz  the process serves requests (always 200 while running);
//   /readyz   it can do its work: the store answers (200), else 503;
//   /metrics  the registry in the Prometheus text format, for whoever the
//             `metrics.access` setting lets in (see config.h).
// None of them carries secrets, personal data or document content.
#pragma once

#include <functional>

#include "platform/config.h"
#include "platform/http_types.h"
#include "platform/server.h"
#include "registry.h"

namespace quillmere::metrics {

// Whether `request` may read the metrics under `config`'s access setting.
bool mayReadMetrics(const platform::ServerConfig& config, const platform::HttpRequest& request);

// `check_ready` throws when the server cannot do its work. Add before start().
void addMonitoringRoutes(platform::Server& server, const Registry& registry,
                         std::function<void()> check_ready);

}  // namespace quillmere::metrics
