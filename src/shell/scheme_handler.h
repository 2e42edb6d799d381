#pragma once
// The "cvapp" scheme of the window's pages: GET and HEAD of an embedded file answer that
// file; every other request goes to the HTTP engine, on a worker thread, with the origin
// cut off (the engine sees "/api/..."), and its reply returns to WebKit on the main thread.
#include <functional>

#include "framework/http/message.h"

typedef struct _WebKitWebContext WebKitWebContext;  // NOLINT(bugprone-reserved-identifier): WebKit's own tag

namespace cv::shell {

class WorkerPool;

using RequestHandler = std::function<cv::http::Response(cv::http::Request)>;

class SchemeHandler {
 public:
  // `handler` runs on `pool`'s threads; both must outlive every request of the context.
  SchemeHandler(RequestHandler handler, WorkerPool& pool);

  // Main thread, once per context: serves the scheme and marks it secure and CORS-enabled.
  void Register(WebKitWebContext* context);

  const RequestHandler& handler() const { return handler_; }
  WorkerPool& pool() { return pool_; }

 private:
  RequestHandler handler_;
  WorkerPool& pool_;
};

}  // namespace cv::shell
