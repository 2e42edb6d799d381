/*
 * Logs the user in and out and tells the page who is logged in. Login checks the credentials
 * through the user service, then passes the completed user to token::SetLogin, whose token it
 * answers with; GetInfo and GetRouters start from the id given by security::GetAuthUserId and
 * build their replies from it. The handlers keep no state in the controller, and each refusal
 * returns right after writing its reply.
 */
#include "app/controller/auth_controller.h"

#include "app/dto/login_request.h"
#include "app/model/system/sys_user.h"
#include "app/security/administrator.h"
#include "app/security/security.h"
#include "app/service/system/menu_service.h"
#include "app/service/system/menu_tree.h"
#include "app/service/system/role_service.h"
#include "app/service/system/user_service.h"
#include "app/token/session.h"
#include "common/password/password.h"
#include "framework/dal/database.h"
#include "framework/dal/query.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller {

namespace sys = service::system;

static bool Has(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

UserAgentNames parseUserAgent(std::string_view ua) {
  UserAgentNames names;
  // Android agents contain "Linux" as well, so the Linux test excludes them: "Linux; Android 14"
  // falls through to Android, while "X11; Linux x86_64" gives Linux.
  if (Has(ua, "Windows")) names.os = "Windows";
  else if (Has(ua, "Mac OS")) names.os = "Mac OS";
  else if (Has(ua, "Linux") && !Has(ua, "Android")) names.os = "Linux";
  else if (Has(ua, "Android")) names.os = "Android";
  else if (Has(ua, "iPhone") || Has(ua, "iPad") || Has(ua, "iOS")) names.os = "iOS";
  else names.os = "未知";

  // Edge also sends "Chrome/" and "Safari/", and Chrome also sends "Safari/", so Edge is tested
  // before Chrome and Chrome before Safari. "Chrome/120.0 Safari/537.36 Edg/120.0" gives Edge;
  // without its last word it gives Chrome.
  if (Has(ua, "Edg/")) names.browser = "Edge";
  else if (Has(ua, "Chrome/")) names.browser = "Chrome";
  else if (Has(ua, "Firefox/")) names.browser = "Firefox";
  else if (Has(ua, "Safari/")) names.browser = "Safari";
  else if (Has(ua, "Opera/") || Has(ua, "OPR/")) names.browser = "Opera";
  else names.browser = "未知";
  return names;
}

void AuthController::Login(http::Context& ctx) const {
  dto::LoginRequest request;
  if (auto s = http::Bind(ctx, request); !s) {
    response::NewError().SetCode(400).SetMsg(s.message()).Json(ctx);
    return;
  }
  auto user = sys::NewUserService().GetUserByUsername(request.Username);
  // An id that is not positive counts as not found and a status other than "0" as disabled; the
  // password is not looked at in either case.
  if (user.UserId <= 0 || user.Status != "0") {
    response::NewError().SetMsg("用户不存在或被禁用").Json(ctx);
    return;
  }
  if (!password::Verify(request.Password, user.Password)) {
    response::NewError().SetMsg("密码错误").Json(ctx);
    return;
  }
  auto agent = parseUserAgent(ctx.GetHeader("User-Agent"));
  // These fields have to be set before token::SetLogin, which receives the user with them.
  user.Ipaddr = "127.0.0.1";
  user.Os = agent.os;
  user.Browser = agent.browser;

  sys::NewRoleService().EnsureMenuPermission(user.UserId, "我的消息");
  auto token = token::SetLogin(user);
  if (!token) {
    response::NewError().SetMsg(token.error()).Json(ctx);
    return;
  }
  // The outcome of this write is not examined: a login whose date could not be stored still
  // answers with its token.
  dal::AppDB().Run([&](dal::Conn& c) {
    return dal::Query<model::system::SysUser>()
        .Where("user_id = ?", {user.UserId})
        .Update(c, {{"login_date", datetime::Datetime::Now()}});
  });
  response::NewSuccess().SetData("token", *token).Json(ctx);
}

void AuthController::GetInfo(http::Context& ctx) const {
  int64_t userId = security::GetAuthUserId(ctx);
  auto user = sys::NewUserService().GetUserByUserId(userId);
  if (!user) return response::NewError().SetMsg(user.error()).Json(ctx);
  dto::system::AuthUserInfoResponse info;
  // Assigns just the base part of info from the loaded details. It comes first so that the values
  // set below stand.
  static_cast<dto::system::UserDetailResponse&>(info) = *user;
  info.Admin = info.UserId == security::kAdministratorUserId;
  info.Roles = sys::NewRoleService().GetRoleListByUserId(userId);
  response::NewSuccess()
      .SetData("user", dto::system::ToJson(info))
      .SetData("roles", sys::RoleService::GetRoleKeysByUserId(userId))
      .SetData("permissions", sys::NewMenuService().GetPermsByUserId(userId))
      .Json(ctx);
}

void AuthController::GetRouters(http::Context& ctx) const {
  auto menus = sys::NewMenuService().GetMenuMCListByUserId(security::GetAuthUserId(ctx));
  // The flat menu list is nested first, starting from id 0, because the router entries are built
  // from the nested form.
  auto routers = sys::BuildRouterMenus(sys::MenusToTree(menus, 0));
  response::NewSuccess().SetData("data", dto::system::ToJson(routers)).Json(ctx);
}

void AuthController::Logout(http::Context& ctx) const {
  // No token or user id is passed on, so the stored login is dropped whoever sends the request.
  token::DeleteToken();
  response::NewSuccess().Json(ctx);
}

}  // namespace cv::controller
