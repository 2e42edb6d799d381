/*
 * Lists the shared utility routes, all served by one controller. Only fileDelete has permission
 * strings, and holding either of them is enough.
 */
#include "app/controller/common/utils_controller.h"
#include "app/router/route_families.h"

namespace cv::router {

using controller::common::UtilsController;

std::vector<ApiRoute> CommonRoutes() {
  // OwnAvatarFile is the alternative to those strings, not an extra condition: a request it
  // accepts passes without them. The other rows stop at the handler, which leaves their
  // own-request test null.
  return {
      {"GET", "/common/fileExit", {}, {}, Handler(&UtilsController::FileExit)},
      // The user dialog removes an avatar it uploaded but did not save; anyone their own avatar.
      {"DELETE",
       "/common/fileDelete",
       {"system:user:add", "system:user:edit"},
       {},
       Handler(&UtilsController::DelFile),
       middleware::OwnAvatarFile},
      {"GET", "/common/download", {}, {}, Handler(&UtilsController::DownloadFile)},
      {"GET", "/common/getMenuRoleByUserId", {}, {}, Handler(&UtilsController::GetMenuRoleByUserId)},
      {"GET", "/common/getLocationInfo", {}, {}, Handler(&UtilsController::GetLocationInfo)},
      {"GET", "/common/weatherSettings", {}, {}, Handler(&UtilsController::WeatherSettings)},
      {"GET", "/common/getPinyinInitials", {}, {}, Handler(&UtilsController::PinyinInitials)},
      {"GET", "/common/openHelpPdf", {}, {}, Handler(&UtilsController::OpenHelpPdf)},
  };
}

}  // namespace cv::router
