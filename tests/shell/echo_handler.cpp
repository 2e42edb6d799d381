/*
 * Routes requests by their exact target, so "/api/echo?x=1" already ends in the 404 branch, whose
 * body repeats the target for the test to compare. The echo route leaves a copy of the request and
 * a note of its thread under `mu`; last() and lastOffMain() read them under the same lock, as the
 * test asks from another thread.
 */
#include "echo_handler.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "framework/http/context.h"
#include "framework/http/engine.h"
#include "shell/main_thread.h"

namespace cv::shell::test {

cv::http::Response EchoHandler::operator()(cv::http::Request request) {
  cv::http::Response reply;
  if (request.target == "/api/echo") {
    nlohmann::json summary = {{"method", request.method},
                              {"target", request.target},
                              {"contentType", request.HeaderValue("Content-Type")},
                              {"authorization", request.HeaderValue("Authorization")},
                              {"bodySize", request.body.size()}};
    {
      std::lock_guard lock(mu);
      lastRequest = request;
      offMain = !cv::shell::OnMainThread();
    }
    reply.SetHeader("Content-Type", "application/json; charset=utf-8");
    reply.SetHeader("X-Echo", "yes");
    reply.body = summary.dump();
  } else if (request.target == "/api/file") {
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the reply names it.
    std::ofstream(downloadPath) << "file body 中文";
    reply.SetHeader("Content-Type", "text/plain; charset=utf-8");
    reply.bodyFile = downloadPath;
    reply.deleteFileAfter = true;
  } else if (request.target == "/api/kept") {
    cv::http::Engine engine;
    engine.GET("/api/kept",
               [this](cv::http::Context& ctx) { ctx.File(keptPath, "text/plain; charset=utf-8", "", false); });
    return engine.Handle(request);
  } else {
    reply.status = 404;
    reply.body = "no route: " + request.target;
  }
  return reply;
}

cv::http::Request EchoHandler::last() {
  std::lock_guard lock(mu);
  return lastRequest;
}

bool EchoHandler::lastOffMain() {
  std::lock_guard lock(mu);
  return offMain;
}

}  // namespace cv::shell::test
