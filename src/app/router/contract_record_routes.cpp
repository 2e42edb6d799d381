#include "app/router/route_families.h"

namespace cv::router {

std::vector<ApiRoute> ContractRecordRoutes() { return {}; }

}  // namespace cv::router
