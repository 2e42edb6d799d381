/*
 * Runs the splash window on GTK's main loop while start-up reports from another thread. Show
 * creates the window and starts two timers: the tick, which animates and finally destroys it, and
 * the watchdog, which begins the fade if nothing else has. Update only changes the shared progress
 * under the mutex, and the next tick repaints it. Close does not touch the window either: it
 * schedules closeNow on the main loop, after which the ticks lower the opacity until finish tears
 * everything down.
 */
#include "framework/splash/splash.h"

#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>

#include "framework/splash/painting.h"
#include "framework/splash/progress.h"

namespace cv::splash {

namespace {

using Clock = std::chrono::steady_clock;
// Counted from Show. A Close that comes sooner after it is delayed by the rest, but one made
// before Show skips the wait.
constexpr auto kMinimumShown = std::chrono::milliseconds(900);
// The fade takes ten ticks from 255 in steps of 26, so about 300 ms.
constexpr guint kTickMs = 30;
constexpr guint kWatchdogSeconds = 30;

// Shared with start-up's thread (Update, Close); the window itself is touched only on
// the main thread, and no GTK call is made while the mutex is held.
struct State {
  std::mutex mu;
  SplashProgress progress;
  std::optional<Clock::time_point> shownAt;
  double scale = 1;
  // Set when a close reaches closeNow while there is no window; createWindow reads it and begins
  // the fade right away.
  bool closeRequestedEarly = false;
};

State& state() {
  static State s;
  return s;
}

// Main-thread only.
GtkWidget* window = nullptr;
// Ids of the running timers, 0 when there is none, so that finish removes only live sources.
guint tickSource = 0;
guint watchdogSource = 0;
// Atomic because IsOpen reads it without the mutex.
std::atomic<bool> open{false};
// Never reset, so the splash can be shown and closed once per process.
std::once_flag showOnce, closeOnce;

void finish() {
  if (tickSource) g_source_remove(tickSource);
  if (watchdogSource) g_source_remove(watchdogSource);
  tickSource = watchdogSource = 0;
  if (window) gtk_widget_destroy(window);
  window = nullptr;
  open = false;
}

// Starts the fade; before the window exists the request waits for it.
void closeNow() {
  bool started;
  {
    std::lock_guard lock(state().mu);
    // Also true after finish, so a Close timer that fires late sets the flag and does nothing
    // more.
    if (!window) {
      state().closeRequestedEarly = true;
      return;
    }
    started = state().progress.BeginClose();
  }
  // Paints the full bar once; the ticks of the fade change only the opacity. BeginClose is true
  // for the first caller alone, so the watchdog and Close cannot restart a fade.
  if (started) gtk_widget_queue_draw(window);
}

gboolean onTick(gpointer) {
  bool closing, faded;
  int alpha;
  {
    // The values are copied out so the GTK calls below run without the lock.
    std::lock_guard lock(state().mu);
    state().progress.Tick();
    closing = state().progress.closing();
    faded = state().progress.faded();
    alpha = state().progress.alpha();
  }
  if (!closing) {
    gtk_widget_queue_draw(window);
    return G_SOURCE_CONTINUE;
  }
  if (faded) {
    // Returning G_SOURCE_REMOVE drops this source, so its id is cleared first to keep finish from
    // removing it as well.
    tickSource = 0;
    finish();
    return G_SOURCE_REMOVE;
  }
  gtk_widget_set_opacity(window, alpha / 255.0);
  return G_SOURCE_CONTINUE;
}

gboolean onWatchdog(gpointer) {
  // The source ends with this call; a kept id would be stale when finish runs.
  watchdogSource = 0;
  closeNow();
  return G_SOURCE_REMOVE;
}

gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer) {
  Frame frame;
  {
    std::lock_guard lock(state().mu);
    frame = {state().scale, state().progress.status(), state().progress.shown()};
  }
  // createWindow picks this visual only on a composited screen; otherwise the shape mask has
  // already cut the corners.
  if (gtk_widget_get_visual(window) == gdk_screen_get_rgba_visual(gtk_widget_get_screen(window))) {
    // A compositor draws the corners see-through.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // Wipes the whole surface to transparent before the operator goes back to normal. The clip
    // then keeps PaintFrame's full background rectangle inside the rounded outline.
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    const int w = gtk_widget_get_allocated_width(window), h = gtk_widget_get_allocated_height(window);
    TraceOutline(cr, w, h, frame.scale);
    cairo_clip(cr);
  }
  PaintFrame(cr, frame);
  // TRUE ends the draw signal here, so no default drawing follows.
  return TRUE;
}

// Without a compositor the corners are cut by the window's shape instead.
void shapeCorners(int w, int h, double scale) {
  // One bit per pixel, with antialiasing off, because a window shape knows only inside and
  // outside.
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, w, h);
  cairo_t* cr = cairo_create(mask);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  TraceOutline(cr, w, h, scale);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_region_t* region = gdk_cairo_region_create_from_surface(mask);
  gtk_widget_shape_combine_region(window, region);
  cairo_region_destroy(region);
  cairo_surface_destroy(mask);
}

void createWindow() {
  GdkScreen* screen = gdk_screen_get_default();
  // GDK reports -1 when no resolution is set, which ScaleFromDpi turns into 1. At 120 dpi the
  // factor is 1.25 and the window 650 x 375.
  const double scale = ScaleFromDpi(gdk_screen_get_resolution(screen));
  const int w = static_cast<int>(kBaseWidth * scale), h = static_cast<int>(kBaseHeight * scale);

  window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* win = GTK_WINDOW(window);
  gtk_window_set_title(win, "槐屿合同管理系统");
  gtk_window_set_decorated(win, FALSE);
  gtk_window_set_resizable(win, FALSE);
  gtk_window_set_default_size(win, w, h);
  gtk_widget_set_size_request(window, w, h);
  gtk_window_set_position(win, GTK_WIN_POS_CENTER);
  gtk_window_set_type_hint(win, GDK_WINDOW_TYPE_HINT_SPLASHSCREEN);
  gtk_window_set_keep_above(win, TRUE);
  gtk_window_set_skip_taskbar_hint(win, TRUE);
  gtk_window_set_skip_pager_hint(win, TRUE);
  gtk_window_set_accept_focus(win, FALSE);
  gtk_window_set_focus_on_map(win, FALSE);
  gtk_widget_set_app_paintable(window, TRUE);
  if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen); rgba && gdk_screen_is_composited(screen))
    gtk_widget_set_visual(window, rgba);
  else shapeCorners(w, h, scale);
  g_signal_connect(window, "draw", G_CALLBACK(onDraw), nullptr);
  // Nobody else may destroy it behind our back (a window manager's close, for one).
  g_signal_connect(window, "delete-event", G_CALLBACK(gtk_true), nullptr);

  bool closeEarly;
  {
    std::lock_guard lock(state().mu);
    state().scale = scale;
    closeEarly = state().closeRequestedEarly;
  }
  gtk_widget_show(window);
  tickSource = g_timeout_add(kTickMs, onTick, nullptr);
  // Called after the lock is released, since closeNow takes the same mutex, and after the tick has
  // started, since the ticks carry out the fade.
  if (closeEarly) closeNow();
}

gboolean closeWhenShownLongEnough(gpointer) {
  closeNow();
  return G_SOURCE_REMOVE;
}

}  // namespace

// Call on the main thread with GTK initialized, because the window is built directly here.
void Show() {
  std::call_once(showOnce, [] {
    {
      // Stored before the window is built, so a Close from another thread in the meantime still
      // counts the minimum time.
      std::lock_guard lock(state().mu);
      state().shownAt = Clock::now();
    }
    open = true;
    createWindow();
    watchdogSource = g_timeout_add_seconds(kWatchdogSeconds, onWatchdog, nullptr);
  });
}

void Update(const std::string& text) {
  std::lock_guard lock(state().mu);
  state().progress.Update(text);
}

// Only the first call has an effect. After 400 ms on screen it waits another 500; rounding up
// keeps a fraction of a millisecond from shortening the minimum. With no Show so far the wait is
// 0.
void Close() {
  std::call_once(closeOnce, [] {
    auto wait = std::chrono::milliseconds(0);
    {
      std::lock_guard lock(state().mu);
      if (state().shownAt) {
        auto elapsed = Clock::now() - *state().shownAt;
        if (elapsed < kMinimumShown) wait = std::chrono::ceil<std::chrono::milliseconds>(kMinimumShown - elapsed);
      }
    }
    // g_timeout_add may be called from any thread; the callback runs on the main loop.
    g_timeout_add(static_cast<guint>(wait.count()), closeWhenShownLongEnough, nullptr);
  });
}

// Stays true through the fade, until finish has destroyed the window.
bool IsOpen() { return open; }

}  // namespace cv::splash
