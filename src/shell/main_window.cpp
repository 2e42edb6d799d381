/*
 * Builds the GTK window around one WebKit view and turns its signals into calls on the application
 * object: page ready, the question before closing, and quitting after a crash. The two file dialog
 * methods are for worker threads, which block on a future until the main thread delivers the
 * answer. closed_ connects the two sides: onDestroy sets it, after which Present, EmitEvent and
 * Quit do nothing and dialog requests return an empty path.
 */
#include "shell/main_window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <future>
#include <memory>
#include <nlohmann/json.hpp>

#include "shell/file_dialogs.h"
#include "shell/main_thread.h"
#include "shell/message_dialog.h"
#include "shell/origin.h"

namespace cv::shell {

namespace {

// What users see before the page paints: the pages' own background.
constexpr GdkRGBA kBackground{27 / 255.0, 38 / 255.0, 54 / 255.0, 1.0};

constexpr const char* kCrashedText =
    "WebView2 运行环境发生崩溃，程序即将退出。\n\n"
    "若反复出现，通常是 WebView2 运行时文件被损坏或被其它软件改动所致。\n"
    "请修复或重装 Microsoft Edge WebView2 Runtime 后重新启动本程序。";

void paintBackground(GtkWidget* window) {
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, "window { background-color: rgb(27, 38, 54); }", -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
}

// Waits on a worker thread for a dialog that runs on the main thread.
template <class Show>
std::string waitForDialog(const std::atomic<bool>& closed, Show show) {
  if (closed) return {};
  // Shared because std::function needs a copyable callable and a promise can only be moved; the
  // copies also keep it alive until the dialog answers.
  auto chosen = std::make_shared<std::promise<std::string>>();
  auto future = chosen->get_future();
  RunOnMain([&closed, show, chosen] {
    // Checked again, since the window may have been destroyed while this call waited for its turn
    // on the main loop, leaving no parent for the dialog.
    if (closed) {
      chosen->set_value({});
      return;
    }
    show([chosen](std::string path) { chosen->set_value(std::move(path)); });
  });
  // Calling this on the main thread would hang: the loop that has to deliver the answer would be
  // blocked here.
  return future.get();
}

}  // namespace

MainWindow::MainWindow(App& app, WorkerPool& methods, WebKitWebContext* context, void (*onClosed)(void*),
                       void* closedData)
    : app_(app), bridge_(app, methods), onClosed_(onClosed), closedData_(closedData) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  window_ = GTK_WINDOW(window);
  gtk_window_set_title(window_, kWindowTitle);
  gtk_window_set_default_size(window_, kWindowWidth, kWindowHeight);
  gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  paintBackground(window);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The context and the content manager can only be set while the view is constructed, so both are
  // passed as properties here.
  view_ = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
  g_object_unref(content);  // the view holds it
  bridge_.Install(content, view_);
  webkit_web_view_set_background_color(view_, &kBackground);
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view_));

  g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), this);
  g_signal_connect(window, "destroy", G_CALLBACK(onDestroy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);

  // Comes last because the hook receives this window: by now the view exists, the bridge is
  // installed and the signals are connected.
  app_.Startup(this);
}

MainWindow::~MainWindow() {
  // Destroying the widget runs onDestroy while the members are still alive, so waiting dialogs are
  // answered and the owner is told on this path too.
  if (!closed_) gtk_widget_destroy(GTK_WIDGET(window_));
}

void MainWindow::Open() {
  gtk_widget_show_all(GTK_WIDGET(window_));
  webkit_web_view_load_uri(view_, kStartUrl);
}

void MainWindow::Present() {
  if (closed_) return;
  gtk_widget_show(GTK_WIDGET(window_));
  gtk_window_deiconify(window_);
  gtk_window_present(window_);
}

// The name is inserted as a JSON string, which escapes quotes and backslashes and keeps it a
// single JavaScript literal: ready becomes new CustomEvent("ready").
void MainWindow::EmitEvent(const std::string& name) {
  if (closed_) return;
  // The page listens with window.addEventListener(name, ...).
  const std::string script = "window.dispatchEvent(new CustomEvent(" + nlohmann::json(name).dump() + "));";
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void MainWindow::Quit() {
  // gtk_window_close goes through delete-event, so BeforeClose can still keep the window open.
  if (!closed_) gtk_window_close(window_);
}

std::string MainWindow::SaveFileDialog(const FileDialogOptions& options) {
  return waitForDialog(closed_,
                       [this, options](DialogDone done) { ShowSaveDialog(window_, options, std::move(done)); });
}

std::string MainWindow::OpenFileDialog(const FileDialogOptions& options) {
  return waitForDialog(closed_,
                       [this, options](DialogDone done) { ShowOpenDialog(window_, options, std::move(done)); });
}

int MainWindow::onDelete(void*, void*, void* self) {
  // TRUE stops GTK's default handling, which would destroy the window; a true answer from
  // BeforeClose therefore means "stay open".
  return static_cast<MainWindow*>(self)->app_.BeforeClose() ? TRUE : FALSE;
}

void MainWindow::onDestroy(void*, void* self) {
  auto* w = static_cast<MainWindow*>(self);
  // Set before the cancellation, so a dialog request still queued for the main thread gives up
  // instead of opening. Cancelling then wakes the workers that wait on open dialogs before the
  // owner hears of the closing.
  w->closed_ = true;
  CancelPendingDialogs();
  w->onClosed_(w->closedData_);
}

void MainWindow::onLoadChanged(WebKitWebView*, int event, void* self) {
  // The signal also reports earlier stages of a load; DomReady runs once for each load that
  // finishes, so a reload triggers it again.
  if (event != WEBKIT_LOAD_FINISHED) return;
  auto* w = static_cast<MainWindow*>(self);
  w->app_.DomReady(w);
}

// The page's process is gone: nothing on screen works any more, so say so and quit.
void MainWindow::onWebProcessTerminated(WebKitWebView*, int reason, void* self) {
  // A termination requested through WebKit's own API is deliberate and needs no message.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  auto* w = static_cast<MainWindow*>(self);
  // Returns only after the box is dismissed, so the user can read the text before the program
  // quits.
  ShowErrorDialog("错误", kCrashedText);
  w->app_.QuitApp();
}

}  // namespace cv::shell
