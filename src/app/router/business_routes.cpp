/*
 * Joins the route families into one table, in the order listed.
 */
#include "app/router/route_families.h"

namespace cv::router {

std::vector<ApiRoute> BusinessRoutes() {
  std::vector<ApiRoute> all;
  // Elements of an initializer list are const, so each family is copied before its rows can be
  // moved out.
  for (auto family : {BasesetRoutes(), ContractRoutes(), PartnerRoutes(), ContractSummaryRoutes(),
                      ContractRecordRoutes(), ChartRoutes(), CommonRoutes(), DatabaseRoutes(), SystemRoutes()}) {
    for (auto& route : family) all.push_back(std::move(route));
  }
  return all;
}

}  // namespace cv::router
