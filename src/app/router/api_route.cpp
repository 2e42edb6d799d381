/*
 * Turns route rows into registered handler chains, one chain per row.
 */
#include "app/router/api_route.h"

#include "framework/http/engine.h"

namespace cv::router {

void AddRoutes(http::RouterGroup& group, const std::vector<ApiRoute>& routes) {
  for (const auto& route : routes) {
    http::HandlersChain chain;
    // The guard goes in first so that it runs before the handler; route.own counts only when perms
    // is filled.
    if (!route.perms.empty()) chain.push_back(middleware::HasPerm(route.perms, route.templates, route.own));
    chain.push_back(route.handler);
    group.Handle(route.method, route.path, std::move(chain));
  }
}

}  // namespace cv::router
