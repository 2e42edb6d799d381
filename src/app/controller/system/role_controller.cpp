/*
 * Serves role maintenance and the granting of roles to users. A handler reads the request, calls
 * the role or user service, and either stops at the first error with Fail or ends with a success
 * envelope. Changes write their operation-log row only once the service has succeeded, and before
 * the reply goes out. Calls that change an existing role or its users also pass the operator's id
 * from the login, so that the service can apply its rules on who may do what. Create and Update
 * share one form mapping, and both cancel endpoints share one withdrawal.
 */
#include "app/controller/system/role_controller.h"

#include <nlohmann/json.hpp>

#include "app/controller/list_endpoint.h"
#include "app/controller/operation_log.h"
#include "app/controller/path_id.h"
#include "app/controller/replies.h"
#include "app/dto/system/id_list_json.h"
#include "app/security/security.h"
#include "app/service/system/role_service.h"
#include "app/service/system/status_words.h"
#include "app/service/system/user_service.h"
#include "common/utils/excel_exporter.h"
#include "common/utils/int_slice.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller::system {

using service::system::NewRoleService;

// The JSON body into a request, its "menuIds" included.
template <class R>
static Status BindRole(const http::Context& ctx, R& request) {
  auto body = ctx.JSONBody();
  if (!body) return body.status();
  // MenuIds stays unset when the body has no "menuIds"; Update relies on this to tell an omitted
  // list from an empty one.
  return dto::system::FromJsonWithIds(*body, request, "menuIds", request.MenuIds);
}

void RoleController::List(http::Context& ctx) const {
  AnswerList<dto::system::RoleListRequest>(
      ctx, [](const auto& request) { return NewRoleService().GetRoleList(request, true); });
}

void RoleController::Detail(http::Context& ctx) const {
  auto role = NewRoleService().GetRoleByRoleId(PathId(ctx.Param("roleId")));
  if (!role) return Fail(ctx, role.error());
  response::NewSuccess().SetData("data", dal::ToJson(*role)).Json(ctx);
}

// Both user lists bind and answer alike. `allocated` picks the users linked to the role when true,
// and those who hold no role when false.
static void AuthUserList(http::Context& ctx, bool allocated) {
  dto::system::RoleAuthUserAllocatedListRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  auto page = service::system::NewUserService().GetUserListByRoleId(request, allocated);
  response::NewSuccess().SetPageData(dal::ToJson(page.Rows), page.Total).Json(ctx);
}

void RoleController::RoleAuthUserAllocatedList(http::Context& ctx) const { AuthUserList(ctx, true); }

void RoleController::RoleAuthUserUnallocatedList(http::Context& ctx) const { AuthUserList(ctx, false); }

// The role fields of a create or update form.
static dto::system::SaveRole FormRole(const dto::system::CreateRoleRequest& request) {
  // The role id and the operator's name are left to the callers: Create adds CreateBy, Update adds
  // RoleId and UpdateBy.
  dto::system::SaveRole role;
  role.RoleName = request.RoleName;
  role.RoleSort = request.RoleSort;
  // The saved field is a number, so the form's boolean becomes 1 or 0.
  role.MenuCheckStrictly = request.MenuCheckStrictly ? 1 : 0;
  role.Status = request.Status;
  role.Remark = request.Remark;
  return role;
}

void RoleController::Create(http::Context& ctx) const {
  dto::system::CreateRoleRequest request;
  if (auto s = BindRole(ctx, request); !s) return Fail(ctx, s.message());
  auto role = FormRole(request);
  role.CreateBy = security::GetAuthUserName(ctx);
  // A new role has no earlier menus to keep, so a missing list counts as an empty one.
  auto s = NewRoleService().CreateRole(role, request.MenuIds.value_or(std::vector<int64_t>{}));
  // There is no early return on failure: the log row is skipped and AnswerStatus reports either
  // outcome.
  if (s) LogOperation(ctx, "新增角色[" + request.RoleName + "]", service::system::kBusinessAdd);
  AnswerStatus(ctx, s);
}

void RoleController::Update(http::Context& ctx) const {
  dto::system::UpdateRoleRequest request;
  if (auto s = BindRole(ctx, request); !s) return Fail(ctx, s.message());
  auto role = FormRole(request);
  role.RoleId = request.RoleId;
  role.UpdateBy = security::GetAuthUserName(ctx);
  // The optional is passed on unopened. Without "menuIds" the role keeps its menus, whereas an
  // empty list is a real new value.
  auto s = NewRoleService().UpdateRole(role, request.MenuIds, security::GetAuthUserId(ctx));
  if (s) LogOperation(ctx, "角色修改[" + request.RoleName + "]", service::system::kBusinessUpdate);
  AnswerStatus(ctx, s);
}

void RoleController::Remove(http::Context& ctx) const {
  auto ids = utils::StringToIntSlice(ctx.Param("roleIds"), ",");
  if (!ids) return Fail(ctx, ids.error());
  // The names come back from the deletion itself, because the roles can no longer be looked up by
  // id when the log row is written.
  auto names = NewRoleService().DeleteRole(*ids, security::GetAuthUserId(ctx));
  if (!names) return Fail(ctx, names.error());
  LogOperation(ctx, "删除角色[" + service::system::JoinNames(*names) + "]", service::system::kBusinessDelete);
  response::NewSuccess().Json(ctx);
}

void RoleController::ChangeStatus(http::Context& ctx) const {
  dto::system::UpdateRoleRequest request;
  if (auto s = http::BindJSON(ctx, request); !s) return Fail(ctx, s.message());
  // The log text takes the name from the role the service returns, since this request is only
  // relied on for an id and a status.
  auto role = NewRoleService().ChangeRoleStatus(request.RoleId, request.Status, security::GetAuthUserName(ctx),
                                                security::GetAuthUserId(ctx));
  if (!role) return Fail(ctx, role.error());
  LogOperation(ctx,
               "设置角色[" + role->RoleName + "]的角色状态为：" + service::system::StatusChangeWord(request.Status),
               service::system::kBusinessUpdate);
  response::NewSuccess().Json(ctx);
}

void RoleController::Export(http::Context& ctx) const {
  dto::system::RoleListRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  // The second argument is the one List sets to true for a page; it turns false as soon as the
  // request lists selected rows.
  auto page = NewRoleService().GetRoleList(request, request.Selections.empty());
  if (!page) return Fail(ctx, page.error());
  std::vector<dto::system::RoleExportResponse> rows;
  for (const auto& role : page->Rows) {
    // The values fill the struct by position, so their order must follow its members. Two swapped
    // strings would still compile and land under the wrong headings.
    rows.push_back({role.RoleId, role.RoleName, role.RoleSort, service::system::StatusExportWord(role.Status),
                    role.Remark, role.CreateTime.Format()});
  }
  auto exporter = utils::NewExcelExporter();
  exporter.SetFileName(utils::ExportFileName("role"));
  // The cells here and the headers below are both derived from RoleExportResponse; naming
  // different types would part the cells from their headings.
  exporter.SetRows(utils::EachOf(std::move(rows)), utils::ByField<dto::system::RoleExportResponse>());
  exporter.SetOptions(utils::StandardExportOptions());
  exporter.SetAutoHeadersFromStruct<dto::system::RoleExportResponse>();
  if (auto s = exporter.ExportAndDownload(ctx.writer()); !s) Fail(ctx, s.message());
}

void RoleController::RoleAuthUserSelectAll(http::Context& ctx) const {
  dto::system::RoleAuthUserSelectAllRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  // UserIds is one comma-separated string, so "4,9" becomes the ids 4 and 9. A string that does
  // not parse is refused before anything is granted.
  auto userIds = utils::StringToIntSlice(request.UserIds, ",");
  if (!userIds) return Fail(ctx, userIds.error());
  auto role = NewRoleService().AuthUserSelectAll(request.RoleId, *userIds, security::GetAuthUserId(ctx));
  if (!role) return Fail(ctx, role.error());
  LogOperation(ctx, "给角色[" + role->RoleName + "]分配用户", service::system::kBusinessGrant);
  response::NewSuccess().Json(ctx);
}

// Takes the role from the listed users, then logs and answers, so a caller must not reply again
// after it.
static void Withdraw(http::Context& ctx, int64_t roleId, const std::vector<int64_t>& userIds) {
  auto role = NewRoleService().AuthUserDelete(roleId, userIds, security::GetAuthUserId(ctx));
  if (!role) return Fail(ctx, role.error());
  LogOperation(ctx, "给角色[" + role->RoleName + "]取消授权", service::system::kBusinessGrant);
  response::NewSuccess().Json(ctx);
}

void RoleController::RoleAuthUserCancel(http::Context& ctx) const {
  dto::system::RoleAuthUserCancelRequest request;
  if (auto s = http::BindJSON(ctx, request); !s) return Fail(ctx, s.message());
  // The braces build a list with one element: user 7 is passed as {7}.
  Withdraw(ctx, request.RoleId, {request.UserId});
}

void RoleController::RoleAuthUserCancelAll(http::Context& ctx) const {
  dto::system::RoleAuthUserSelectAllRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  auto userIds = utils::StringToIntSlice(request.UserIds, ",");
  if (!userIds) return Fail(ctx, userIds.error());
  Withdraw(ctx, request.RoleId, *userIds);
}

}  // namespace cv::controller::system
