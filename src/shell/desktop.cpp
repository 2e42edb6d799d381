/*
 * Runs the desktop program from the instance check to the last splash frame, all on the main
 * thread. One GMainLoop is run twice: first while a worker prepares the request handler, then for
 * the window's lifetime. Other threads hand results back through RunOnMain, so the main context
 * has to keep turning while anyone waits for them, during shutdown too.
 */
#include "shell/desktop.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "framework/splash/splash.h"
#include "shell/app.h"
#include "shell/main_thread.h"
#include "shell/main_window.h"
#include "shell/message_dialog.h"
#include "shell/single_instance.h"
#include "shell/worker_pool.h"

namespace cv::shell {

namespace {

constexpr int kRequestThreads = 4;

void quitLoop(void* loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); }

// Runs `prepare` on a worker thread while the main loop animates the splash.
cv::Result<RequestHandler> prepareWhileSplashShows(const DesktopStart& start, GMainLoop* loop) {
  std::optional<cv::Result<RequestHandler>> prepared;
  std::thread worker([&] {
    auto result = start.prepare([](const std::string& text) { cv::splash::Update(text); });
    // The task writes to this function's locals by reference, which holds because the function
    // returns only after the task has quit the loop. Even if `prepare` finishes before the loop
    // starts, the task waits in the main context, so the quit is not lost.
    RunOnMain([&, result = std::make_shared<cv::Result<RequestHandler>>(std::move(result))] {
      prepared.emplace(std::move(*result));
      g_main_loop_quit(loop);
    });
  });
  g_main_loop_run(loop);
  worker.join();
  return std::move(*prepared);
}

// Lets every job in flight finish, keeping the main loop turning for the replies and
// dialogs they still wait for.
void drain(WorkerPool& methods, WorkerPool& requests) {
  // Stopping the pools directly on this thread could deadlock: a job waiting for a dialog needs
  // the main loop that would be blocked.
  std::atomic<bool> done{false};
  std::thread joiner([&] {
    methods.Stop();
    requests.Stop();
    done = true;
    // Wakes the blocking iteration, which could otherwise sleep on after `done` is set.
    g_main_context_wakeup(nullptr);
  });
  while (!done) g_main_context_iteration(nullptr, TRUE);
  joiner.join();
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

}  // namespace

int RunDesktop(const DesktopStart& start) {
  if (!HasDisplay()) {
    std::cerr << "Error: no display to open the window on" << std::endl;
    return 1;
  }
  g_set_prgname("cvcontract");
  g_set_application_name(kWindowTitle);

  InstanceLock lock;
  const auto lockPaths = start.lockPaths.empty() ? DefaultLockPaths() : start.lockPaths;
  if (CheckSingleInstance(lockPaths, &lock) == InstanceCheck::kAlreadyRunning) {
    ShowInfoDialog("提示", "程序已经在运行中，请勿重复打开！");
    return 0;
  }

  cv::splash::Show();
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  std::unique_ptr<MainWindow> window;
  // Captured by reference because the window does not exist yet; a raise during the splash does
  // nothing.
  ListenForRaise(lock, [&window] {
    if (window) window->Present();
  });

  auto handler = prepareWhileSplashShows(start, loop);
  if (!handler) {
    std::cerr << handler.error() << std::endl;
    g_main_loop_unref(loop);
    return 1;
  }

  WorkerPool requests(kRequestThreads);
  WorkerPool methods(1);
  App app;
  SchemeHandler scheme(std::move(*handler), requests);
  WebKitWebContext* context = webkit_web_context_get_default();
  scheme.Register(context);
  window = std::make_unique<MainWindow>(app, methods, context, quitLoop, loop);
  if (start.windowReady) start.windowReady(window->window());
  window->Open();
  g_main_loop_run(loop);

  // Jobs end first, while the view they answer and the database they may use still exist; then the
  // window goes, and `shutdown` comes after both.
  drain(methods, requests);
  window.reset();
  if (start.shutdown) start.shutdown();
  cv::splash::Close();
  while (cv::splash::IsOpen()) g_main_context_iteration(nullptr, TRUE);
  g_main_loop_unref(loop);
  return 0;
}

}  // namespace cv::shell
