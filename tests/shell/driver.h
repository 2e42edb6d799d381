#pragma once
// Drives the real shell from a thread of the test: runs code on the GTK main thread,
// scripts in the page, answers dialogs and takes screenshots, and counts failed checks.
#include <chrono>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "shell/main_thread.h"

typedef struct _GtkWindow GtkWindow;  // NOLINT(bugprone-reserved-identifier): GTK's own tag
typedef struct _WebKitWebView WebKitWebView;

namespace cv::shell::test {

using nlohmann::json;
using namespace std::chrono_literals;

// Runs `f` on the main thread and waits for its result (never call it from there).
template <class F>
auto OnMain(F f) -> decltype(f()) {
  using R = decltype(f());
  std::promise<R> done;
  auto result = done.get_future();
  cv::shell::RunOnMain([&] {
    if constexpr (std::is_void_v<R>) {
      f();
      done.set_value();
    } else {
      done.set_value(f());
    }
  });
  return result.get();
}

// Polls `condition` on the main thread every 20 ms until it holds; false after `timeout`.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 20s);

struct JsResult {  // NOLINT(bugprone-exception-escape): moving json never throws
  bool ok = false;
  json value;         // the function's result (null for undefined)
  std::string error;  // the exception's text when !ok
};

// Runs `body` as an async function in the page of `view` and waits for it.
JsResult Js(WebKitWebView* view, const std::string& body);

// Records a failed check (with `what`) unless `ok`; returns `ok`.
bool Check(bool ok, const std::string& what);
// Number of failed checks so far.
int Failures();

// The first visible toplevel whose type is `type` (a GType) and whose title is `title`
// ("" for any), or null. Main thread.
GtkWindow* FindToplevel(unsigned long type, const std::string& title = "");

// Saves the whole screen as a PNG. Main thread.
bool SaveScreen(const std::string& path);

// Saves what the web view shows as a PNG and tells whether it holds more than one colour.
bool SaveViewSnapshot(WebKitWebView* view, const std::string& path, bool* painted);

// Answers message boxes as they appear: records "title|text" of each and presses OK.
// Main thread; returns the record the answers go to (read it on the main thread).
std::vector<std::string>* AnswerMessageDialogs();

}  // namespace cv::shell::test
