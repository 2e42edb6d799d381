#include "app/router/router.h"

#include "app/controller/auth_controller.h"
#include "app/middleware/auth.h"
#include "app/middleware/cors.h"
#include "app/middleware/logininfor.h"
#include "app/middleware/logoutinfor.h"
#include "app/middleware/maintenance.h"
#include "app/router/route_families.h"
#include "framework/http/engine.h"

namespace cv::router {

using controller::AuthController;

void Register(cv::http::Engine& engine, int loopbackPort) {
  auto api = engine.Group("/api");
  RegisterAdminGroupApi(api, loopbackPort);
}

// Middleware reaches only the routes registered after it is installed: the order below is
// what leaves "/login" outside the login check.
void RegisterAdminGroupApi(cv::http::RouterGroup& api, int loopbackPort) {
  api.Use(middleware::Cors(loopbackPort));
  api.Use(middleware::MaintenanceMiddleware());
  api.POST("/login", middleware::LogininforMiddleware(), Handler(&AuthController::Login));
  api.Use(middleware::AuthMiddleware());
  api.POST("/logout", middleware::LogoutinforMiddleware(), Handler(&AuthController::Logout));
  api.GET("/getInfo", Handler(&AuthController::GetInfo));
  api.GET("/getRouters", Handler(&AuthController::GetRouters));
  AddRoutes(api, BusinessRoutes());
}

}  // namespace cv::router
