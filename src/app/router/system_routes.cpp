/*
 * Holds the route table of the system area, in blocks for users, roles, menus, the login log, the
 * operation log and the settings, each block served by its own controller. A row gives the method,
 * the path, the permission strings, the template setting and the handler, and three user rows add
 * a sixth entry about the caller's own user. The function only builds and returns the list; the
 * router adds it to the "/api" group after the login check, so even rows without a permission
 * string need a logged-in user.
 */
#include "app/controller/system/logininfor_controller.h"
#include "app/controller/system/menu_controller.h"
#include "app/controller/system/operlog_controller.h"
#include "app/controller/system/role_controller.h"
#include "app/controller/system/setting_controller.h"
#include "app/controller/system/user_controller.h"
#include "app/router/route_families.h"

namespace cv::router {

using controller::system::LogininforController;
using controller::system::MenuController;
using controller::system::OperlogController;
using controller::system::RoleController;
using controller::system::SystemSettingController;
using controller::system::UserController;
using middleware::Templates;

// One permission string often covers several routes, so granting it opens them all.
// "system:user:resetPwd" stands on the three password routes and also on the user detail;
// "system:role:user" stands on all five "/system/role/authUser" routes; each log's ":remove"
// string covers clean, cleanHistory and removal by ids; "system:setting:edit" covers saving and
// both background routes. Where a row lists several strings, HasPerm is satisfied by any one of
// them: the empty user form opens for a holder of "system:role:list" alone. A new route that needs
// a narrower right must have its own string.
std::vector<ApiRoute> SystemRoutes() {
  // Several literal paths also fit a parameter pattern of the same method. GET
  // "/system/user/profile" fits "/system/user/:userId", which asks for edit or resetPwd, while the
  // profile row asks for nothing; DELETE "/system/logininfor/clean" fits
  // "/system/logininfor/:infoIds", where "clean" would arrive as an id. The literal rows work only
  // while the engine prefers them. "/system/user/" with its trailing slash is a row of its own,
  // and it shares Detail with the ":userId" row, so that method also runs without an id.
  // OwnUserInPath goes with rows that carry ":userId"; deleteUserAvatar has no id in its path and
  // uses OwnUserInBody.
  return {
      {"GET", "/system/user/list", {"system:user:list"}, {}, Handler(&UserController::List)},
      // The empty form: the user dialog and the role page ask for the roles on offer.
      {"GET",
       "/system/user/",
       {"system:user:add", "system:user:edit", "system:role:list"},
       {},
       Handler(&UserController::Detail)},
      {"GET",
       "/system/user/:userId",
       {"system:user:edit", "system:user:resetPwd"},
       {},
       Handler(&UserController::Detail),
       middleware::OwnUserInPath},
      {"POST", "/system/user/userAvatar", {}, {}, Handler(&UserController::UserAvatar)},
      {"PUT",
       "/system/user/deleteUserAvatar",
       {"system:user:edit"},
       {},
       Handler(&UserController::DeleteUserAvatar),
       middleware::OwnUserInBody},
      {"POST", "/system/user", {"system:user:add"}, {}, Handler(&UserController::Create)},
      {"PUT", "/system/user", {"system:user:edit"}, {}, Handler(&UserController::Update)},
      {"DELETE", "/system/user/:userIds", {"system:user:remove"}, {}, Handler(&UserController::Remove)},
      {"POST", "/system/user/importData", {"system:user:import"}, {}, Handler(&UserController::ImportData)},
      {"POST", "/system/user/export", {"system:user:export"}, Templates::kExempt, Handler(&UserController::Export)},
      {"PUT", "/system/user/resetPwd", {"system:user:resetPwd"}, {}, Handler(&UserController::ResetPwd)},
      {"PUT", "/system/user/editUserPwdById", {"system:user:resetPwd"}, {}, Handler(&UserController::EditUserPwdById)},
      {"PUT",
       "/system/user/resetPwdBatchByIds",
       {"system:user:resetPwd"},
       {},
       Handler(&UserController::ResetPwdBatchByIds)},
      {"PUT", "/system/user/changeStatus", {"system:user:edit"}, {}, Handler(&UserController::ChangeStatus)},
      {"GET",
       "/system/user/authRole/:userId",
       {"system:user:role"},
       {},
       Handler(&UserController::AuthRole),
       middleware::OwnUserInPath},
      {"PUT", "/system/user/authRole", {"system:user:role"}, {}, Handler(&UserController::AddAuthRole)},
      {"GET", "/system/user/profile", {}, {}, Handler(&UserController::GetProfile)},
      {"POST", "/system/user/profile/avatar", {}, {}, Handler(&UserController::UserProfileUpdateAvatar)},
      {"PUT", "/system/user/profile", {}, {}, Handler(&UserController::UpdateProfile)},
      {"PUT", "/system/user/profile/updatePwd", {}, {}, Handler(&UserController::UserProfileUpdatePwd)},

      {"GET", "/system/role/list", {"system:role:list"}, {}, Handler(&RoleController::List)},
      {"GET", "/system/role/:roleId", {}, {}, Handler(&RoleController::Detail)},
      {"GET",
       "/system/role/authUser/allocatedList",
       {"system:role:user"},
       {},
       Handler(&RoleController::RoleAuthUserAllocatedList)},
      {"GET",
       "/system/role/authUser/unallocatedList",
       {"system:role:user"},
       {},
       Handler(&RoleController::RoleAuthUserUnallocatedList)},
      {"POST", "/system/role", {"system:role:add"}, {}, Handler(&RoleController::Create)},
      {"PUT", "/system/role", {"system:role:edit"}, {}, Handler(&RoleController::Update)},
      {"DELETE", "/system/role/:roleIds", {"system:role:remove"}, {}, Handler(&RoleController::Remove)},
      {"PUT", "/system/role/changeStatus", {"system:role:edit"}, {}, Handler(&RoleController::ChangeStatus)},
      {"POST", "/system/role/export", {"system:role:export"}, {}, Handler(&RoleController::Export)},
      {"PUT",
       "/system/role/authUser/selectAll",
       {"system:role:user"},
       {},
       Handler(&RoleController::RoleAuthUserSelectAll)},
      {"PUT", "/system/role/authUser/cancel", {"system:role:user"}, {}, Handler(&RoleController::RoleAuthUserCancel)},
      {"PUT",
       "/system/role/authUser/cancelAll",
       {"system:role:user"},
       {},
       Handler(&RoleController::RoleAuthUserCancelAll)},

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
      {"DELETE",
       "/system/logininfor/cleanHistory",
       {"system:logininfor:remove"},
       {},
       Handler(&LogininforController::CleanHistory)},
      {"DELETE",
       "/system/logininfor/:infoIds",
       {"system:logininfor:remove"},
       {},
       Handler(&LogininforController::Remove)},

      {"GET", "/system/operlog/list", {"system:operlog:list"}, {}, Handler(&OperlogController::List)},
      {"DELETE", "/system/operlog/clean", {"system:operlog:remove"}, {}, Handler(&OperlogController::Clean)},
      {"DELETE",
       "/system/operlog/cleanHistory",
       {"system:operlog:remove"},
       {},
       Handler(&OperlogController::CleanHistory)},
      {"DELETE", "/system/operlog/:operIds", {"system:operlog:remove"}, {}, Handler(&OperlogController::Remove)},
      {"POST", "/system/operlog/export", {"system:operlog:export"}, {}, Handler(&OperlogController::Export)},

      {"GET", "/system/setting/info", {}, {}, Handler(&SystemSettingController::GetInfo)},
      {"POST", "/system/setting/save", {"system:setting:edit"}, {}, Handler(&SystemSettingController::Save)},
      {"POST",
       "/system/setting/uploadBackground",
       {"system:setting:edit"},
       {},
       Handler(&SystemSettingController::UploadBackgroundImage)},
      {"POST",
       "/system/setting/clearBackground",
       {"system:setting:edit"},
       {},
       Handler(&SystemSettingController::ClearBackgroundImage)},
  };
}

}  // namespace cv::router
