#pragma once
// The "/api" group: its middleware and every route of the system.
#include "framework/http/origins.h"

namespace cv::http {
class Engine;
class RouterGroup;
}  // namespace cv::http

namespace cv::router {

// Creates the group "/api" on the engine and fills it. Call once, after the engine-wide
// middleware and the static folders, before the fallback. `loopbackPort` is the listener's
// (its pages are an own origin for CORS).
void Register(cv::http::Engine& engine, int loopbackPort = cv::http::kLoopbackPort);

// Fills the group in this order: CORS, the maintenance check, POST "/login" behind the
// login log, the login check, POST "/logout" behind the logout log, "/getInfo" and
// "/getRouters", then the business routes (route_families.h). So "/login" alone answers
// without a logged-in user.
void RegisterAdminGroupApi(cv::http::RouterGroup& group, int loopbackPort = cv::http::kLoopbackPort);

}  // namespace cv::router
