#include "app/controller/files/contract_controller.h"
#include "app/router/route_families.h"

namespace cv::router {

using controller::files::ContractController;

std::vector<ApiRoute> ContractRoutes() {
  return {
      {"GET", "/files/contract/list", {}, {}, Handler(&ContractController::List)},
  };
}

}  // namespace cv::router
