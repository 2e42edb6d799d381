#include "app/router/route_families.h"

namespace cv::router {

std::vector<ApiRoute> ContractRoutes() { return {}; }

}  // namespace cv::router
