/*
 * Lets a test thread steer a running GTK shell. WaitUntil, Js and SaveViewSnapshot queue work on
 * the main thread and block until it answers, so calling them from that thread would leave them
 * waiting for a loop they have stopped. FindToplevel, SaveScreen and AnswerMessageDialogs touch
 * GTK directly and belong on the main thread. Check counts failures for both sides, and Failures
 * gives the total.
 */
#include "driver.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <iostream>
#include <thread>

namespace cv::shell::test {

namespace {
// Atomic because checks run on the driver thread as well as inside main-thread callbacks.
std::atomic<int> failures{0};
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Tested before the deadline, so the condition gets at least one try even with a timeout of
    // zero.
    if (OnMain(condition)) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
}

// The promise lives on this stack frame and its address travels through WebKit as user data. That
// holds because result.get() keeps the frame alive until the callback has set the value.
JsResult Js(WebKitWebView* view, const std::string& body) {
  std::promise<JsResult> done;
  auto result = done.get_future();
  cv::shell::RunOnMain([&] {
    webkit_web_view_call_async_javascript_function(
        view, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* res, gpointer data) {
          auto* p = static_cast<std::promise<JsResult>*>(data);
          GError* error = nullptr;
          JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), res, &error);
          JsResult r;
          // A null value means the script threw or could not run; the message is copied before the
          // GError is freed.
          if (!value) {
            r.error = error ? error->message : "no result";
            if (error) g_error_free(error);
          } else {
            r.ok = true;
            if (!jsc_value_is_undefined(value)) {
              char* text = jsc_value_to_json(value, 0);
              // Parsing with exceptions off yields a discarded value for bad text, so nothing is
              // thrown through GTK's C frames.
              r.value = json::parse(text ? text : "null", nullptr, false);
              g_free(text);
            }
            g_object_unref(value);
          }
          p->set_value(std::move(r));
        },
        &done);
  });
  return result.get();
}

bool Check(bool ok, const std::string& what) {
  if (!ok) {
    ++failures;
    std::cerr << "FAILED: " << what << std::endl;
  } else {
    std::cerr << "ok: " << what << std::endl;
  }
  return ok;
}

int Failures() { return failures; }

GtkWindow* FindToplevel(unsigned long type, const std::string& title) {
  GtkWindow* found = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l && !found; l = l->next) {
    auto* w = GTK_WINDOW(l->data);
    // The type check accepts subclasses too, so GTK_TYPE_WINDOW matches dialogs as well unless a
    // title narrows the search.
    if (!G_TYPE_CHECK_INSTANCE_TYPE(w, type) || !gtk_widget_get_visible(GTK_WIDGET(w))) continue;
    const char* t = gtk_window_get_title(w);
    if (title.empty() || (t && title == t)) found = w;
  }
  // Frees the list alone; the windows belong to GTK, and the returned pointer carries no
  // reference.
  g_list_free(all);
  return found;
}

bool SaveScreen(const std::string& path) {
  GdkWindow* root = gdk_get_default_root_window();
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
  if (!shot) return false;
  const bool saved = gdk_pixbuf_save(shot, path.c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);
  return saved;
}

bool SaveViewSnapshot(WebKitWebView* view, const std::string& path, bool* painted) {
  // Carries all the callback needs through its single data pointer; it stays valid because
  // saved.get() waits below.
  struct Shot {
    std::promise<bool> done;
    std::string path;
    bool* painted;
  } shot{{}, path, painted};
  auto saved = shot.done.get_future();
  cv::shell::RunOnMain([&] {
    webkit_web_view_get_snapshot(
        view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
        [](GObject* source, GAsyncResult* res, gpointer data) {
          auto* s = static_cast<Shot*>(data);
          cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), res, nullptr);
          if (!surface) {
            // On failure *painted is left as the caller set it.
            s->done.set_value(false);
            return;
          }
          cairo_surface_flush(surface);
          const unsigned char* pixels = cairo_image_surface_get_data(surface);
          const int stride = cairo_image_surface_get_stride(surface);
          const int h = cairo_image_surface_get_height(surface), w = cairo_image_surface_get_width(surface);
          bool varied = false;
          // Compares whole 32-bit pixels with the first one, stepping rows by stride since rows
          // may be padded. The first difference ends both loops.
          const uint32_t first = *reinterpret_cast<const uint32_t*>(pixels);
          for (int y = 0; y < h && !varied; ++y)
            for (int x = 0; x < w && !varied; ++x)
              varied = *reinterpret_cast<const uint32_t*>(pixels + y * stride + x * 4) != first;
          *s->painted = varied;
          // Fulfilled after *painted is written, so the caller can read that flag once get()
          // returns.
          s->done.set_value(cairo_surface_write_to_png(surface, s->path.c_str()) == CAIRO_STATUS_SUCCESS);
          cairo_surface_destroy(surface);
        },
        &shot);
  });
  return saved.get();
}

std::vector<std::string>* AnswerMessageDialogs() {
  // On the heap because the timer keeps running and writing to it after this function has
  // returned.
  auto* seen = new std::vector<std::string>();
  g_timeout_add(
      50,
      [](gpointer data) -> gboolean {
        auto* record = static_cast<std::vector<std::string>*>(data);
        if (GtkWindow* w = FindToplevel(GTK_TYPE_MESSAGE_DIALOG)) {
          char* text = nullptr;
          g_object_get(w, "text", &text, nullptr);
          const char* title = gtk_window_get_title(w);
          record->push_back(std::string(title ? title : "") + "|" + (text ? text : ""));
          g_free(text);
          // Answering ends the dialog's wait. A dialog still visible at the next 50 ms tick would
          // be recorded again.
          gtk_dialog_response(GTK_DIALOG(w), GTK_RESPONSE_OK);
        }
        return G_SOURCE_CONTINUE;
      },
      seen);
  return seen;
}

}  // namespace cv::shell::test
