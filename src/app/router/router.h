#pragma once
// The "/api" group: its middleware and every route of the system.

namespace cv::http {
class Engine;
}

namespace cv::router {

// Creates the group "/api" on the engine and fills it. Call once, after the engine-wide
// middleware and the static folders, before the fallback.
void Register(cv::http::Engine& engine);

}  // namespace cv::router
