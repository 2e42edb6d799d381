#pragma once
// The "/api" group: its middleware and every route of the system.

namespace cv::http {
class Engine;
class RouterGroup;
}  // namespace cv::http

namespace cv::router {

// Creates the group "/api" on the engine and fills it. Call once, after the engine-wide
// middleware and the static folders, before the fallback.
void Register(cv::http::Engine& engine);

// Fills the group in this order: CORS, the maintenance check, POST "/login" behind the
// login log, the login check, POST "/logout" behind the logout log, "/getInfo" and
// "/getRouters", then the business routes (route_families.h). So "/login" alone answers
// without a logged-in user.
void RegisterAdminGroupApi(cv::http::RouterGroup& group);

}  // namespace cv::router
