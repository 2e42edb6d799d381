#pragma once
// The program as its users start it: one copy per desktop, a splash while start-up works,
// then the window with the pages, until the user quits.
//
//   cv::shell::DesktopStart start;
//   start.prepare = [](const cv::shell::StatusFn& status) -> cv::Result<cv::shell::RequestHandler> {
//     status("正在连接数据库…");  ...  return handler;   // or cv::Status::Error(text)
//   };
//   start.shutdown = [] { /* close the database */ };
//   return cv::shell::RunDesktop(start);
#include <functional>
#include <string>
#include <vector>

#include "framework/result.h"
#include "shell/scheme_handler.h"

typedef struct _GtkWindow GtkWindow;  // NOLINT(bugprone-reserved-identifier): GTK's own name

namespace cv::shell {

// Sets the splash's status line; callable from any thread.
using StatusFn = std::function<void(const std::string&)>;

struct DesktopStart {
  // Start-up work, run on a worker thread while the splash shows: reports its steps
  // through `status` and returns the handler of every request that the embedded pages do
  // not answer (called on worker threads, concurrently), or the error text that stops
  // the program (written to standard error; the window never opens).
  std::function<cv::Result<RequestHandler>(const StatusFn& status)> prepare;

  // Runs on the main thread after the window has closed and every request of the web
  // view has been answered (close the database here). May be empty.
  std::function<void()> shutdown;

  // Runs on the main thread once the window exists, before its page loads. May be empty.
  std::function<void(GtkWindow*)> windowReady;

  // The lock files of the single-instance guard, tried in turn; empty: DefaultLockPaths().
  std::vector<std::string> lockPaths;
};

// Main thread, once per process, with HasDisplay() true: runs the desktop program and
// returns the process's exit status: 0 after the user quit, 0 when another copy runs
// (that copy's window comes forward and a message says so; nothing else starts),
// 1 when `prepare` failed or there is no display.
int RunDesktop(const DesktopStart& start);

}  // namespace cv::shell
