#include "app/router/route_families.h"

namespace cv::router {

std::vector<ApiRoute> ChartRoutes() { return {}; }

}  // namespace cv::router
