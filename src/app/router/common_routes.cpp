#include "app/controller/common/utils_controller.h"
#include "app/router/route_families.h"

namespace cv::router {

using controller::common::UtilsController;

std::vector<ApiRoute> CommonRoutes() {
  return {
      {"GET", "/common/fileExit", {}, {}, Handler(&UtilsController::FileExit)},
      {"DELETE", "/common/fileDelete", {}, {}, Handler(&UtilsController::DelFile)},
      {"GET", "/common/download", {}, {}, Handler(&UtilsController::DownloadFile)},
      {"GET", "/common/getMenuRoleByUserId", {}, {}, Handler(&UtilsController::GetMenuRoleByUserId)},
      {"GET", "/common/getLocationInfo", {}, {}, Handler(&UtilsController::GetLocationInfo)},
      {"GET", "/common/openHelpPdf", {}, {}, Handler(&UtilsController::OpenHelpPdf)},
  };
}

}  // namespace cv::router
