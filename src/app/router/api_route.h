#pragma once
// One row of the "/api" route table: method, path, guard and handler.
#include <string>
#include <vector>

#include "app/middleware/has_perm.h"
#include "framework/http/handler.h"

namespace cv::http {
class RouterGroup;
}

namespace cv::router {

struct ApiRoute {
  std::string method;              // "GET", "POST", "PUT", "DELETE"
  std::string path;                // below "/api"
  std::vector<std::string> perms;  // the guard: a user holding any one passes; empty: none
  middleware::Templates templates = middleware::Templates::kChecked;
  http::HandlerFunc handler;
  middleware::OwnRequest own = nullptr;  // a request it accepts passes without the strings
};

// The handler that runs `method` on a value of the (stateless) controller C.
template <class C>
http::HandlerFunc Handler(void (C::*method)(http::Context&) const) {
  return [method](http::Context& ctx) { (C{}.*method)(ctx); };
}

// Registers each route on the group, in order: the permission middleware of its strings
// (and its own-request test) ahead of the handler when it has any.
void AddRoutes(http::RouterGroup& group, const std::vector<ApiRoute>& routes);

}  // namespace cv::router
