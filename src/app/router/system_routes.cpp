#include "app/controller/system/logininfor_controller.h"
#include "app/controller/system/menu_controller.h"
#include "app/controller/system/operlog_controller.h"
#include "app/router/route_families.h"

namespace cv::router {

using controller::system::LogininforController;
using controller::system::MenuController;
using controller::system::OperlogController;

std::vector<ApiRoute> SystemRoutes() {
  return {
      {"GET", "/system/menu/list", {"system:menu:list"}, {}, Handler(&MenuController::List)},
      {"GET", "/system/menu/treeselect", {}, {}, Handler(&MenuController::Treeselect)},
      {"GET", "/system/menu/roleMenuTreeselect/:roleId", {}, {}, Handler(&MenuController::RoleMenuTreeselect)},
      {"GET", "/system/menu/:menuId", {}, {}, Handler(&MenuController::Detail)},
      {"POST", "/system/menu", {"system:menu:add"}, {}, Handler(&MenuController::Create)},
      {"PUT", "/system/menu", {"system:menu:edit"}, {}, Handler(&MenuController::Update)},
      {"DELETE", "/system/menu/:menuId", {"system:menu:remove"}, {}, Handler(&MenuController::Remove)},

      {"GET", "/system/logininfor/list", {"system:logininfor:list"}, {}, Handler(&LogininforController::List)},
      {"POST", "/system/logininfor/export", {"system:logininfor:export"}, {}, Handler(&LogininforController::Export)},
      {"DELETE", "/system/logininfor/clean", {"system:logininfor:remove"}, {}, Handler(&LogininforController::Clean)},
      {"DELETE", "/system/logininfor/cleanHistory", {"system:logininfor:remove"}, {},
       Handler(&LogininforController::CleanHistory)},
      {"DELETE", "/system/logininfor/:infoIds", {"system:logininfor:remove"}, {}, Handler(&LogininforController::Remove)},

      {"GET", "/system/operlog/list", {"system:operlog:list"}, {}, Handler(&OperlogController::List)},
      {"DELETE", "/system/operlog/clean", {"system:operlog:remove"}, {}, Handler(&OperlogController::Clean)},
      {"DELETE", "/system/operlog/cleanHistory", {"system:operlog:remove"}, {}, Handler(&OperlogController::CleanHistory)},
      {"DELETE", "/system/operlog/:operIds", {"system:operlog:remove"}, {}, Handler(&OperlogController::Remove)},
      {"POST", "/system/operlog/export", {"system:operlog:export"}, {}, Handler(&OperlogController::Export)},
  };
}

}  // namespace cv::router
