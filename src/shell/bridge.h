#pragma once
// The page's way to the bound object: a script message channel with replies. Calls that
// only flip a flag run on the main thread in the order they came; the backup methods,
// which copy files and wait for dialogs, run on a worker thread of their own.
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitWebView WebKitWebView;

namespace cv::shell {

class App;
class WorkerPool;

class Bridge {
 public:
  // `app` and `methods` must outlive the web view.
  Bridge(App& app, WorkerPool& methods);

  // Main thread: installs window.appShell into the top frame of the shell's own pages
  // shown in `view` (whose content manager is `manager`) and answers their calls.
  void Install(WebKitUserContentManager* manager, WebKitWebView* view);

  App& app() { return app_; }
  WorkerPool& methods() { return methods_; }
  WebKitWebView* view() { return view_; }

 private:
  App& app_;
  WorkerPool& methods_;
  WebKitWebView* view_ = nullptr;
};

}  // namespace cv::shell
