/*
 * Runs the start-up smoke check on the GTK main loop. The constructor injects a paint marker into
 * the window's view, starts a 50 ms timer and records when the window maps and when the first real
 * page commits. Each tick asks the page for its marks with kProbe, one evaluation at a time. Once
 * the page reports a paint, onEvaluated builds the timeline line and starts kServerProbe, and
 * onProbed passes the outcome to finish. finish prints one line, stores the exit code and destroys
 * the window, and the timer's deadline fails the run when no outcome arrives in time.
 */
#include "smoke_run.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app_settings.h"

namespace quillmere::shell {
namespace {

// Injected before the page loads: notes when the interface mounted and the
// first frame drawn after that (two animation frames: the one that paints the
// new DOM has then been presented), in milliseconds since the epoch.
constexpr const char* kPaintMarker = R"JS(
new MutationObserver((_, observer) => {
  if (!document.querySelector('#root [data-testid="app-ready"]')) return;
  observer.disconnect();
  const mounted = performance.timeOrigin + performance.now();
  requestAnimationFrame(() => requestAnimationFrame(() => {
    window.quillmereSmokePaint = { mounted, painted: performance.timeOrigin + performance.now() };
  }));
}).observe(document, { childList: true, subtree: true });
)JS";

// Once the interface has painted: "<epoch ms>,...|<document title>" with the
// times it painted, mounted, the navigation started, the entry document
// arrived, the document was parsed and anything was first painted (0 when
// unknown); else "".
constexpr const char* kProbe = R"JS(
(() => {
  const marks = window.quillmereSmokePaint;
  if (!marks) return '';
  const origin = performance.timeOrigin;
  const navigation = performance.getEntriesByType('navigation')[0];
  const paint = performance.getEntriesByName('first-contentful-paint')[0];
  const at = (value) => (value ? origin + value : 0);
  return [marks.painted, marks.mounted, origin, at(navigation?.responseEnd),
          at(navigation?.domContentLoadedEventEnd), at(paint?.startTime)].join(',') +
         '|' + document.title;
})()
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

// Gives milliseconds since the epoch as a double, the same scale as performance.timeOrigin plus
// performance.now() in the page. Shell times and page times can therefore be subtracted from each
// other directly.
double epochMs(std::chrono::system_clock::time_point time) {
  return std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
}

}  // namespace

SmokeRun::SmokeRun(DesktopWindow& window, std::chrono::system_clock::time_point process_start,
                   std::chrono::seconds timeout)
    : window_(window),
      process_start_(process_start),
      deadline_(std::chrono::steady_clock::now() + timeout) {
  // The marker has to be registered before the interface's document loads, because it watches the
  // DOM from document start and would miss an earlier mount.
  auto* content = webkit_web_view_get_user_content_manager(window_.view());
  auto* marker =
      webkit_user_script_new(kPaintMarker, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  // The content manager takes its own reference to the script, so the local reference is released
  // right after adding it.
  webkit_user_content_manager_add_script(content, marker);
  webkit_user_script_unref(marker);
  // Polls every 50 ms with this object as the callback data, so the object must outlive the
  // source; the destructor removes the source when it is still live.
  timer_ = g_timeout_add(50, &SmokeRun::onTick, this);
  // map-event gives the moment the window first reaches the screen, which becomes mapped_ms in the
  // report.
  g_signal_connect(window_.window(), "map-event", G_CALLBACK(&SmokeRun::onMapped), this);
  g_signal_connect(window_.view(), "load-changed", G_CALLBACK(&SmokeRun::onLoadChanged), this);
}

// Stamped with the wall clock so it shares a scale with process_start_ and the page's epoch times.
void SmokeRun::serverReady() { server_ready_ = std::chrono::system_clock::now(); }

gboolean SmokeRun::onMapped(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<SmokeRun*>(data);
  // Only the first mapping counts, so a later remap does not move mapped_ms. Returning FALSE lets
  // other handlers still see the event.
  if (!self->mapped_) self->mapped_ = std::chrono::system_clock::now();
  return FALSE;
}

void SmokeRun::onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* self = static_cast<SmokeRun*>(data);
  // The initial about:blank commit is skipped, so committed_ms is when the interface's own
  // document committed, and only the first such commit is kept.
  if (event == WEBKIT_LOAD_COMMITTED && !self->committed_ &&
      std::string_view(webkit_web_view_get_uri(view)) != "about:blank") {
    self->committed_ = std::chrono::system_clock::now();
  }
}

SmokeRun::~SmokeRun() {
  // onTick sets timer_ to 0 when it removes itself, so only a source that still exists is removed
  // here.
  if (timer_) g_source_remove(timer_);
}

gboolean SmokeRun::onTick(gpointer data) {
  auto* self = static_cast<SmokeRun*>(data);
  // The deadline uses the steady clock, so a change to the wall clock cannot lengthen or cut the
  // wait. Clearing timer_ before returning G_SOURCE_REMOVE keeps the destructor from removing a
  // source that is already gone.
  if (self->done_ || std::chrono::steady_clock::now() > self->deadline_) {
    self->timer_ = 0;
    if (!self->done_)
      self->finish(1, "smoke: FAILED: the interface did not mount and reach its server in time");
    return G_SOURCE_REMOVE;
  }
  // At most one kProbe evaluation is in flight, and none are started once the server probe runs.
  // pending_ is cleared when the evaluation answers.
  if (!self->pending_ && !self->probing_) {
    self->pending_ = true;
    webkit_web_view_evaluate_javascript(self->window_.view(), kProbe, -1, nullptr, nullptr, nullptr,
                                        &SmokeRun::onEvaluated, self);
  }
  return G_SOURCE_CONTINUE;
}

void SmokeRun::onEvaluated(GObject* view, GAsyncResult* result, gpointer data) {
  auto* self = static_cast<SmokeRun*>(data);
  // Cleared before anything else so the next tick can ask again, even when this evaluation failed
  // or found no marks.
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
  // kProbe returns '' until the marker has fired, and '' has no separator, so polling simply
  // continues. A reply that arrives after the run finished is ignored.
  if (self->done_ || separator == std::string::npos) return;
  std::vector<double> page_marks;
  std::istringstream marks(reply.substr(0, separator));
  // Parses the comma-separated epoch times, and resize pads them to six zeros so every index below
  // exists. For example, "5,4|T" becomes [5,4,0,0,0,0].
  for (std::string mark; std::getline(marks, mark, ',');) page_marks.push_back(std::stod(mark));
  page_marks.resize(6, 0);
  // The title is everything after the first '|', so a '|' inside the title survives.
  std::string page_title = reply.substr(separator + 1);

  // probing_ is set once, so only the first painted reply builds the report and starts the server
  // probe.
  if (self->probing_) return;
  self->probing_ = true;
  double start = epochMs(self->process_start_);
  // Converts a page time to milliseconds after process start, and a page time of 0 becomes -1.
  // With a start at 1000 and painted at 1850, painted_ms is 850.
  auto since = [start](double epoch_ms) { return epoch_ms > 0 ? epoch_ms - start : -1; };
  // The shell's own stamps are optional, and an event that never happened prints -1.
  auto sinceShell = [&](const std::optional<std::chrono::system_clock::time_point>& time) {
    return time ? since(epochMs(*time)) : -1;
  };
  int width = 0, height = 0;
  gtk_window_get_size(self->window_.window(), &width, &height);
  // Page marks map to the report fields by index: painted 0, mounted 1, navigation 2 (the time
  // origin), document 3, parsed 4 and first paint 5. snprintf cuts a longer line to the buffer
  // size.
  char line[768];
  // Every *_ms is measured from process start; -1 when not known.
  std::snprintf(line, sizeof line,
                "smoke: ok window=%s title=\"%s\" size=%dx%d page=\"%s\" uri=%s "
                "painted_ms=%.0f server_ms=%.0f mapped_ms=%.0f navigation_ms=%.0f "
                "committed_ms=%.0f document_ms=%.0f parsed_ms=%.0f first_paint_ms=%.0f "
                "mounted_ms=%.0f",
                gtk_widget_get_name(GTK_WIDGET(self->window_.window())),
                gtk_window_get_title(self->window_.window()), width, height, page_title.c_str(),
                webkit_web_view_get_uri(self->window_.view()), since(page_marks[0]),
                sinceShell(self->server_ready_), sinceShell(self->mapped_), since(page_marks[2]),
                sinceShell(self->committed_), since(page_marks[3]), since(page_marks[4]),
                since(page_marks[5]), since(page_marks[1]));
  // The timeline is held until the server probe answers and is printed only when the probe says
  // ok.
  self->report_ = line;
  // kServerProbe is run as the body of an async function, so its await and return statements work,
  // and the result is the promise's resolved value.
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
    // When the function throws or its promise rejects, the engine's error message becomes the
    // outcome, so the failure line says why.
    outcome = error ? error->message : "probe failed";
    g_clear_error(&error);
  }
  // Only the exact string "ok" passes, and every other answer, including the probe's own
  // descriptions, exits with 1.
  if (outcome == "ok") {
    self->finish(0, self->report_ + " server=ok");
  } else {
    self->finish(1, "smoke: FAILED: the page cannot use its server: " + outcome);
  }
}

void SmokeRun::finish(int exit_code, const std::string& line) {
  // The first outcome wins, so a timeout racing a probe answer still prints a single line and
  // keeps the first exit code.
  if (done_) return;
  done_ = true;
  exit_code_ = exit_code;
  std::printf("%s\n", line.c_str());
  // Flushed at once so a pipe reading the output gets the line before the process ends.
  std::fflush(stdout);
  gtk_widget_destroy(GTK_WIDGET(window_.window()));  // quits the main loop
}

}  // namespace quillmere::shell
