#include "view_settings.h"

#include <string_view>

namespace quillmere::shell {
namespace {

// Above this the process releases caches it can rebuild (decoded images,
// compiled code of cold functions, the font cache); the limit itself is far
// above what the interface needs, and the process is never killed for it.
constexpr guint kMemoryLimitMiB = 384;
constexpr double kConservativeThreshold = 0.33;  // ~127 MiB: release what is cheap to rebuild
constexpr double kStrictThreshold = 0.5;         // ~192 MiB: release everything possible
constexpr double kPollSeconds = 5;

WebKitMemoryPressureSettings* pressureSettings() {
  auto* settings = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(settings, kMemoryLimitMiB);
  webkit_memory_pressure_settings_set_conservative_threshold(settings, kConservativeThreshold);
  webkit_memory_pressure_settings_set_strict_threshold(settings, kStrictThreshold);
  webkit_memory_pressure_settings_set_kill_threshold(settings, 0);  // never kill the page
  webkit_memory_pressure_settings_set_poll_interval(settings, kPollSeconds);
  return settings;
}

// Turns off an engine feature by its identifier; unknown ones are left alone.
void disableFeature(WebKitSettings* settings, std::string_view identifier) {
  auto* features = webkit_settings_get_all_features();
  for (gsize index = 0; index < webkit_feature_list_get_length(features); ++index) {
    auto* feature = webkit_feature_list_get(features, index);
    if (identifier == webkit_feature_get_identifier(feature)) {
      webkit_settings_set_feature_enabled(settings, feature, FALSE);
      break;
    }
  }
  webkit_feature_list_unref(features);
}

}  // namespace

void setNetworkProcessMemoryPressure() {
  auto* settings = pressureSettings();
  webkit_website_data_manager_set_memory_pressure_settings(settings);
  webkit_memory_pressure_settings_free(settings);
}

WebKitMemoryPressureSettings* webProcessMemoryPressure() { return pressureSettings(); }

void applyLightSettings(WebKitWebContext* context, WebKitSettings* settings) {
  // One document, no back-and-forward between pages: no page cache, a small
  // memory cache.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_settings_set_enable_page_cache(settings, FALSE);
  // The calm room plays its ambient recordings (media elements) and its
  // timer's chime (Web Audio); no video streams, camera, 3D or DRM anywhere.
  webkit_settings_set_enable_media(settings, TRUE);
  webkit_settings_set_enable_webaudio(settings, TRUE);
  webkit_settings_set_enable_mediasource(settings, FALSE);
  webkit_settings_set_enable_media_stream(settings, FALSE);
  webkit_settings_set_enable_webrtc(settings, FALSE);
  webkit_settings_set_enable_encrypted_media(settings, FALSE);
  webkit_settings_set_enable_media_capabilities(settings, FALSE);
  webkit_settings_set_enable_webgl(settings, FALSE);
  // Composited in software without GL: with no GPU (software GL, a virtual
  // display, most small machines) setting up GL and compiling its shaders
  // costs start time and memory, and the interface's drawing is plain 2D.
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // Every address the page loads is its own server's: nothing to prefetch.
  webkit_settings_set_enable_dns_prefetching(settings, FALSE);
  // IndexedDB (the "HTML5 database" setting) stays on: the interface keeps
  // its snapshot cache there across runs.
  webkit_settings_set_enable_site_specific_quirks(settings, FALSE);
  // The page's background worker keeps the interface available when a remote
  // server is unreachable; in the window the interface comes from this same
  // program (or the window shows its own unreachable page), so the worker
  // would only add a worker process, a cache of the entry document that an
  // upgraded program must not serve, and a detour for every request.
  disableFeature(settings, "ServiceWorkers");
}

}  // namespace quillmere::shell
