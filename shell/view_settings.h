// The web view's settings that keep the window light: the interface is one
// page of HTML, CSS and script on one origin, so the engine's 3D, media
// stream, page-cache and prefetching machinery is never used and is switched
// off (audio playback and Web Audio stay on for the calm room), and the
// caches are sized for a single document.
//
// GTK main thread only.
#pragma once

#include <webkit2/webkit2.h>

namespace quillmere::shell {

// Before any web context exists: memory pressure handling of the network
// process, which is shared by every context of the program.
void setNetworkProcessMemoryPressure();

// The memory pressure handling for the web process of a new context (its
// "memory-pressure-settings" construct property). Free with
// webkit_memory_pressure_settings_free.
WebKitMemoryPressureSettings* webProcessMemoryPressure();

// Cache model of the context and the view's feature switches.
void applyLightSettings(WebKitWebContext* context, WebKitSettings* settings);

}  // namespace quillmere::shell
