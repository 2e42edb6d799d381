#include "app/router/router.h"

#include "app/middleware/cors.h"
#include "framework/http/engine.h"

namespace cv::router {

void Register(cv::http::Engine& engine) {
  auto api = engine.Group("/api");
  api.Use(cv::middleware::Cors());
}

}  // namespace cv::router
