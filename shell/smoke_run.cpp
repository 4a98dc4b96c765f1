#include "smoke_run.h"

#include <cstdio>
#include <string>

#include "app_settings.h"

namespace quillmere::shell {
namespace {

// Injected before the page loads: notes the first frame drawn after the
// interface mounted (two animation frames: the one that paints the new DOM has
// then been presented), in milliseconds since the epoch.
constexpr const char* kPaintMarker = R"JS(
new MutationObserver((_, observer) => {
  if (!document.querySelector('#root [data-testid="app-ready"]')) return;
  observer.disconnect();
  requestAnimationFrame(() => requestAnimationFrame(() => {
    window.quillmereSmokePaint = performance.timeOrigin + performance.now();
  }));
}).observe(document, { childList: true, subtree: true });
)JS";

// "<painted epoch ms>|<document title>" once the interface has painted, else "".
constexpr const char* kProbe = R"JS(
window.quillmereSmokePaint ? window.quillmereSmokePaint + '|' + document.title : ''
)JS";

// Once painted: can the page use its server the way the interface does? A
// read with credentials (refused before the window and its server shared an
// origin) and the live connection. Reads nothing that exists.
constexpr const char* kServerProbe = R"JS(
const answer = await fetch('/v1/get', {
  method: 'POST', credentials: 'include', headers: { 'Content-Type': 'application/json' },
  body: JSON.stringify({ data: { path: 'ideas/smoke-probe' } }),
});
const body = await answer.json();
if (typeof body !== 'object' || body === null || !('result' in body || 'error' in body)) {
  return 'server answered without result or error';
}
const live = new URL('/v1/live', location.href);
live.protocol = live.protocol === 'https:' ? 'wss:' : 'ws:';
return await new Promise((resolve) => {
  const socket = new WebSocket(live.href);
  socket.onopen = () => { socket.close(); resolve('ok'); };
  socket.onerror = () => resolve('live connection failed');
});
)JS";

double epochMs(std::chrono::system_clock::time_point time) {
  return std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
}

}  // namespace

SmokeRun::SmokeRun(DesktopWindow& window, std::chrono::system_clock::time_point process_start,
                   std::chrono::seconds timeout)
    : window_(window),
      process_start_(process_start),
      deadline_(std::chrono::steady_clock::now() + timeout) {
  auto* content = webkit_web_view_get_user_content_manager(window_.view());
  auto* marker =
      webkit_user_script_new(kPaintMarker, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, marker);
  webkit_user_script_unref(marker);
  timer_ = g_timeout_add(50, &SmokeRun::onTick, this);
}

SmokeRun::~SmokeRun() {
  if (timer_) g_source_remove(timer_);
}

gboolean SmokeRun::onTick(gpointer data) {
  auto* self = static_cast<SmokeRun*>(data);
  if (self->done_ || std::chrono::steady_clock::now() > self->deadline_) {
    self->timer_ = 0;
    if (!self->done_)
      self->finish(1, "smoke: FAILED: the interface did not mount and reach its server in time");
    return G_SOURCE_REMOVE;
  }
  if (!self->pending_ && !self->probing_) {
    self->pending_ = true;
    webkit_web_view_evaluate_javascript(self->window_.view(), kProbe, -1, nullptr, nullptr, nullptr,
                                        &SmokeRun::onEvaluated, self);
  }
  return G_SOURCE_CONTINUE;
}

void SmokeRun::onEvaluated(GObject* view, GAsyncResult* result, gpointer data) {
  auto* self = static_cast<SmokeRun*>(data);
  self->pending_ = false;
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (!value) {
    g_clear_error(&error);  // the page is still loading
    return;
  }
  char* text = jsc_value_to_string(value);
  std::string reply = text ? text : "";
  g_free(text);
  g_object_unref(value);
  auto separator = reply.find('|');
  if (self->done_ || separator == std::string::npos) return;
  double painted = std::stod(reply.substr(0, separator));
  std::string page_title = reply.substr(separator + 1);

  if (self->probing_) return;
  self->probing_ = true;
  int width = 0, height = 0;
  gtk_window_get_size(self->window_.window(), &width, &height);
  char line[512];
  std::snprintf(line, sizeof line,
                "smoke: ok window=%s title=\"%s\" size=%dx%d page=\"%s\" uri=%s "
                "painted_ms=%.0f",
                gtk_widget_get_name(GTK_WIDGET(self->window_.window())),
                gtk_window_get_title(self->window_.window()), width, height, page_title.c_str(),
                webkit_web_view_get_uri(self->window_.view()),
                painted - epochMs(self->process_start_));
  self->report_ = line;
  webkit_web_view_call_async_javascript_function(self->window_.view(), kServerProbe, -1, nullptr,
                                                 nullptr, nullptr, nullptr, &SmokeRun::onProbed,
                                                 self);
}

void SmokeRun::onProbed(GObject* view, GAsyncResult* result, gpointer data) {
  auto* self = static_cast<SmokeRun*>(data);
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  std::string outcome;
  if (value) {
    char* text = jsc_value_to_string(value);
    outcome = text ? text : "";
    g_free(text);
    g_object_unref(value);
  } else {
    outcome = error ? error->message : "probe failed";
    g_clear_error(&error);
  }
  if (outcome == "ok") {
    self->finish(0, self->report_ + " server=ok");
  } else {
    self->finish(1, "smoke: FAILED: the page cannot use its server: " + outcome);
  }
}

void SmokeRun::finish(int exit_code, const std::string& line) {
  if (done_) return;
  done_ = true;
  exit_code_ = exit_code;
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  gtk_widget_destroy(GTK_WIDGET(window_.window()));  // quits the main loop
}

}  // namespace quillmere::shell
