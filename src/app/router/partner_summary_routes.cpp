/*
 * Supplies an empty route list, so appending it registers nothing.
 */
#include "app/router/route_families.h"

namespace cv::router {

std::vector<ApiRoute> PartnerAndContractSummaryRoutes() { return {}; }

}  // namespace cv::router
