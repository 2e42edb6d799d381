#pragma once
// The desktop window: 1280 x 800, titled with the product's name, one web view showing
// the shell's own pages; it asks the bound object before it closes.
#include <atomic>
#include <string>

#include "shell/app.h"
#include "shell/bridge.h"

typedef struct _GtkWindow GtkWindow;  // NOLINT(bugprone-reserved-identifier): GTK's own tag
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebContext WebKitWebContext;

namespace cv::shell {

inline constexpr const char* kWindowTitle = "槐屿合同管理系统（单机版）";
inline constexpr int kWindowWidth = 1280;
inline constexpr int kWindowHeight = 800;

class WorkerPool;

class MainWindow : public ShellContext {
 public:
  // Main thread: builds the window on `context` (whose scheme is registered) and runs the
  // start-up hook. `onClosed` runs once the window is gone.
  MainWindow(App& app, WorkerPool& methods, WebKitWebContext* context, void (*onClosed)(void*), void* closedData);
  ~MainWindow() override;

  // Shows the window and starts loading the start page.
  void Open();
  // Restores the window and brings it to the front (another copy asked for it).
  void Present();

  GtkWindow* window() const { return window_; }
  WebKitWebView* view() const { return view_; }

  void EmitEvent(const std::string& name) override;
  void Quit() override;
  std::string SaveFileDialog(const FileDialogOptions& options) override;
  std::string OpenFileDialog(const FileDialogOptions& options) override;

  // Signal handlers.
  static int onDelete(void* widget, void* event, void* self);
  static void onDestroy(void* widget, void* self);
  static void onLoadChanged(WebKitWebView* view, int event, void* self);
  static void onWebProcessTerminated(WebKitWebView* view, int reason, void* self);

 private:
  App& app_;
  Bridge bridge_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::atomic<bool> closed_{false};
  void (*onClosed_)(void*);
  void* closedData_;
};

}  // namespace cv::shell
