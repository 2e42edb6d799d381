#include "app/router/route_families.h"

namespace cv::router {

std::vector<ApiRoute> BasesetRoutes() { return {}; }

}  // namespace cv::router
