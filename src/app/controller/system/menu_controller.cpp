/*
 * Menu requests become service calls, and menu rows become either a flat list or a tree. Both tree
 * endpoints build from the same selection, starting at parent 0; the role variant adds the ids
 * that role already has. Create and update share one path: the form part is copied into a save
 * record, then the handler adds the id or user name that the copy does not set.
 */
#include "app/controller/system/menu_controller.h"

#include <charconv>

#include "app/controller/replies.h"
#include "app/dto/system/menu_requests.h"
#include "app/security/security.h"
#include "app/service/system/menu_service.h"
#include "app/service/system/menu_tree.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller::system {

using service::system::NewMenuService;

// A path id; text that is not a decimal integer counts as 0.
static int64_t PathId(const std::string& text) {
  int64_t id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The whole text must be used up: "12" gives 12, but "12a" stops at the "a" and gives 0. An
  // empty text, a leading "+" and a number too large for 64 bits give 0 as well.
  return ec == std::errc() && end == text.data() + text.size() ? id : 0;
}

static dto::system::SaveMenu ToSaveMenu(const dto::system::MenuForm& form) {
  dto::system::SaveMenu menu;
  // The cast assigns only the form part of the record; the fields SaveMenu adds keep their
  // defaults, so callers must fill those they need.
  static_cast<dto::system::MenuForm&>(menu) = form;
  return menu;
}

void MenuController::List(http::Context& ctx) const {
  dto::system::MenuListRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  // The service returns the menus directly, so after a good bind this handler has no further
  // failure to answer.
  auto menus = NewMenuService().GetMenuList(request.MenuName, request.Status);
  response::NewSuccess().SetData("data", dal::ToJson(menus)).Json(ctx);
}

void MenuController::Treeselect(http::Context& ctx) const {
  auto tree = service::system::MenuSeleteToTree(NewMenuService().MenuSelect(), 0);
  response::NewSuccess().SetData("data", dto::system::ToJson(tree)).Json(ctx);
}

void MenuController::RoleMenuTreeselect(http::Context& ctx) const {
  // One service object serves both reads, the full menu tree and the role's checked ids.
  auto service = NewMenuService();
  auto tree = service::system::MenuSeleteToTree(service.MenuSelect(), 0);
  response::NewSuccess()
      .SetData("menus", dto::system::ToJson(tree))
      .SetData("checkedKeys", service.GetMenuIdsByRoleId(PathId(ctx.Param("roleId"))))
      .Json(ctx);
}

void MenuController::Detail(http::Context& ctx) const {
  auto menu = NewMenuService().GetMenuByMenuId(PathId(ctx.Param("menuId")));
  response::NewSuccess().SetData("data", dal::ToJson(menu)).Json(ctx);
}

void MenuController::Create(http::Context& ctx) const {
  dto::system::CreateMenuRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  auto menu = ToSaveMenu(request);
  // The creator comes from the logged-in user and is set after the copy, not taken from the form.
  menu.CreateBy = security::GetAuthUserName(ctx);
  AnswerStatus(ctx, NewMenuService().CreateMenu(menu));
}

void MenuController::Update(http::Context& ctx) const {
  dto::system::UpdateMenuRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  auto menu = ToSaveMenu(request);
  // The id is outside the copied form part; without this line the update would not carry the menu
  // it is meant for.
  menu.MenuId = request.MenuId;
  menu.UpdateBy = security::GetAuthUserName(ctx);
  AnswerStatus(ctx, NewMenuService().UpdateMenu(menu));
}

void MenuController::Remove(http::Context& ctx) const {
  // A malformed id reaches the service as 0, and the service's status decides the answer.
  AnswerStatus(ctx, NewMenuService().DeleteMenu(PathId(ctx.Param("menuId"))));
}

}  // namespace cv::controller::system
