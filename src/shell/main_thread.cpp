/*
 * Carries a function to the marked main thread: a caller already there runs it directly, while
 * from elsewhere it is moved to the heap and given to GLib's default context, which runs it once
 * and then deletes it through destroy.
 */
#include "shell/main_thread.h"

#include <glib.h>

#include <thread>

namespace cv::shell {

namespace {

std::thread::id mainThread;

gboolean runOnce(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void destroy(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

void MarkMainThread() { mainThread = std::this_thread::get_id(); }

bool OnMainThread() { return std::this_thread::get_id() == mainThread; }

void RunOnMain(std::function<void()> fn) {
  if (OnMainThread()) {
    fn();
    return;
  }
  g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, runOnce, new std::function<void()>(std::move(fn)), destroy);
}

}  // namespace cv::shell
