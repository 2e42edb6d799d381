/*
 * Answers requests that no route took, through a single NoRoute handler that chooses between a 404
 * and the embedded start page.
 */
#include "app/router/fallback.h"

#include "framework/assets/assets.h"
#include "framework/http/context.h"
#include "framework/http/engine.h"

namespace cv::router {

void InstallFallback(cv::http::Engine& engine, const std::string& upFilesPrefix, const std::string& tempPicPrefix) {
  // The prefixes are captured by value because the handler outlives the reference parameters of
  // this call.
  engine.NoRoute([upFilesPrefix, tempPicPrefix](cv::http::Context& ctx) {
    const std::string& path = ctx.Path();
    // An empty prefix would match every path and turn each page into a 404.
    if (path.starts_with("/api") || path.starts_with(upFilesPrefix) || path.starts_with(tempPicPrefix)) {
      ctx.Status(404);
      return;
    }
    auto index = cv::assets::Find("index.html");
    if (!index) {
      ctx.Status(404);
      return;
    }
    ctx.Data(200, "text/html; charset=utf-8", *index);
  });
}

}  // namespace cv::router
