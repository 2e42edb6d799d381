#include "app/controller/system/role_controller.h"

#include <nlohmann/json.hpp>

#include "app/controller/list_endpoint.h"
#include "app/controller/path_id.h"
#include "app/controller/replies.h"
#include "app/dto/system/id_list_json.h"
#include "app/security/administrator.h"
#include "app/security/security.h"
#include "app/service/system/administrator_rules.h"
#include "app/service/system/oper_log_writer.h"
#include "app/service/system/role_service.h"
#include "app/service/system/user_service.h"
#include "common/utils/excel_exporter.h"
#include "common/utils/int_slice.h"
#include "common/utils/slices.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller::system {

using dto::system::RoleDetailResponse;
using service::system::NewRoleService;

// The JSON body into a request, its "menuIds" included.
template <class R>
static Status BindRole(const http::Context& ctx, R& request) {
  auto body = ctx.JSONBody();
  if (!body) return body.status();
  return dto::system::FromJsonWithIds(*body, request, "menuIds", request.MenuIds);
}

// The stored role of that id, or the failure answered: the read's error, else "角色不存在".
static bool FindRole(http::Context& ctx, int64_t roleId, RoleDetailResponse& role) {
  auto found = NewRoleService().GetRoleByRoleId(roleId);
  if (!found) {
    Fail(ctx, found.error());
    return false;
  }
  role = *found;
  if (role.RoleId > 0) return true;
  Fail(ctx, "角色不存在");
  return false;
}

void RoleController::List(http::Context& ctx) const {
  AnswerList<dto::system::RoleListRequest>(ctx, [](const auto& request) { return NewRoleService().GetRoleList(request, true); });
}

void RoleController::Detail(http::Context& ctx) const {
  auto role = NewRoleService().GetRoleByRoleId(PathId(ctx.Param("roleId")));
  if (!role) return Fail(ctx, role.error());
  response::NewSuccess().SetData("data", dal::ToJson(*role)).Json(ctx);
}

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
  dto::system::SaveRole role;
  role.RoleName = request.RoleName;
  role.RoleSort = request.RoleSort;
  role.MenuCheckStrictly = request.MenuCheckStrictly ? 1 : 0;
  role.Status = request.Status;
  role.Remark = request.Remark;
  return role;
}

void RoleController::Create(http::Context& ctx) const {
  dto::system::CreateRoleRequest request;
  if (auto s = BindRole(ctx, request); !s) return Fail(ctx, s.message());
  auto service = NewRoleService();
  if (!Allowed(ctx, service.MayTakeRoleName(request.RoleName, 0))) return;
  auto role = FormRole(request);
  role.CreateBy = security::GetAuthUserName(ctx);
  auto s = service.CreateRole(role, request.MenuIds.value_or(std::vector<int64_t>{}));
  if (s) service::system::WriteOperLog(ctx, "新增角色[" + request.RoleName + "]", service::system::kBusinessAdd);
  AnswerStatus(ctx, s);
}

void RoleController::Update(http::Context& ctx) const {
  dto::system::UpdateRoleRequest request;
  if (auto s = BindRole(ctx, request); !s) return Fail(ctx, s.message());
  if (!Allowed(ctx, service::system::MayChangeRole(security::GetAuthUserId(ctx), request.RoleId))) return;
  auto service = NewRoleService();
  if (!Allowed(ctx, service.MayTakeRoleName(request.RoleName, request.RoleId))) return;
  auto role = FormRole(request);
  role.RoleId = request.RoleId;
  role.UpdateBy = security::GetAuthUserName(ctx);
  auto s = service.UpdateRole(role, request.MenuIds);
  if (s) service::system::WriteOperLog(ctx, "角色修改[" + request.RoleName + "]", service::system::kBusinessUpdate);
  AnswerStatus(ctx, s);
}

void RoleController::Remove(http::Context& ctx) const {
  auto ids = utils::StringToIntSlice(ctx.Param("roleIds"), ",");
  if (!ids) return Fail(ctx, ids.error());
  if (!Allowed(ctx, service::system::MayDeleteRoles(*ids))) return;
  auto service = NewRoleService();
  auto own = service.FirstRoleHeldBy(security::GetAuthUserId(ctx), *ids);
  if (!own) return Fail(ctx, own.error());
  if (own->RoleId != 0)
    return Fail(ctx, "不能删除当前登录操作员所属的角色【" + own->RoleName + "】，否则该操作员将失去全部菜单权限！");
  std::vector<std::string> names;
  for (int64_t id : *ids) {
    auto role = service.GetRoleByRoleId(id);
    if (!role) return Fail(ctx, role.error());
    if (role->RoleId > 0) names.push_back(role->RoleName);
  }
  auto s = service.DeleteRole(*ids);
  if (s) service::system::WriteOperLog(ctx, "删除角色[" + service::system::JoinNames(names) + "]", service::system::kBusinessDelete);
  AnswerStatus(ctx, s);
}

void RoleController::ChangeStatus(http::Context& ctx) const {
  dto::system::UpdateRoleRequest request;
  if (auto s = http::BindJSON(ctx, request); !s) return Fail(ctx, s.message());
  auto service = NewRoleService();
  RoleDetailResponse role;
  if (!FindRole(ctx, request.RoleId, role)) return;
  int64_t operatorId = security::GetAuthUserId(ctx);
  if (!Allowed(ctx, service::system::MayChangeRole(operatorId, role.RoleId))) return;
  if (request.Status != "0") {
    auto own = service.FirstRoleHeldBy(operatorId, {role.RoleId});
    if (!own) return Fail(ctx, own.error());
    if (own->RoleId != 0)
      return Fail(ctx, "不能停用当前登录操作员所属的角色【" + role.RoleName + "】，否则该操作员将失去全部菜单权限！");
  }
  dto::system::SaveRole change;
  change.RoleId = role.RoleId;
  change.Status = request.Status;
  change.UpdateBy = security::GetAuthUserName(ctx);
  auto s = service.UpdateRole(change, std::nullopt);
  if (s) {
    service::system::WriteOperLog(ctx, "设置角色[" + role.RoleName + "]的角色状态为：" + service::system::StatusChangeWord(request.Status),
                        service::system::kBusinessUpdate);
  }
  AnswerStatus(ctx, s);
}

void RoleController::Export(http::Context& ctx) const {
  dto::system::RoleListRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  auto page = NewRoleService().GetRoleList(request, request.Selections.empty());
  if (!page) return Fail(ctx, page.error());
  std::vector<dto::system::RoleExportResponse> rows;
  for (const auto& role : page->Rows) {
    rows.push_back({role.RoleId, role.RoleName, role.RoleSort, service::system::StatusName(role.Status), role.Remark,
                    role.CreateTime.Format()});
  }
  auto exporter = utils::NewExcelExporter();
  exporter.SetFileName(utils::ExportFileName("role"));
  exporter.SetData(std::move(rows));
  auto options = utils::StandardExportOptions();
  options.ColumnWidths = {20};
  exporter.SetOptions(std::move(options));
  exporter.SetAutoHeadersFromStruct<dto::system::RoleExportResponse>();
  if (auto s = exporter.ExportAndDownload(ctx.writer()); !s) Fail(ctx, s.message());
}


// Whether the operator may link the role to these users (`grant`) or unlink it: the same
// rules as on the user side, where user 1's links and role 1's members are the administrator's.
static Status MayRelinkMembers(const http::Context& ctx, int64_t roleId, const std::vector<int64_t>& userIds, bool grant) {
  int64_t operatorId = security::GetAuthUserId(ctx);
  for (int64_t userId : userIds) {
    if (auto s = service::system::MayChangeUser(operatorId, userId); !s) return s;
  }
  std::vector<int64_t> none, role = {roleId};
  return service::system::MayRelinkRoles(operatorId, grant ? none : role, grant ? role : none);
}

void RoleController::RoleAuthUserSelectAll(http::Context& ctx) const {
  dto::system::RoleAuthUserSelectAllRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  auto userIds = utils::StringToIntSlice(request.UserIds, ",");
  if (!userIds) return Fail(ctx, userIds.error());
  RoleDetailResponse role;
  if (!FindRole(ctx, request.RoleId, role)) return;
  if (!Allowed(ctx, MayRelinkMembers(ctx, role.RoleId, *userIds, true))) return;
  auto s = NewRoleService().AuthUserSelectAll(role.RoleId, *userIds);
  if (s) service::system::WriteOperLog(ctx, "给角色[" + role.RoleName + "]分配用户", service::system::kBusinessGrant);
  AnswerStatus(ctx, s);
}

static void Withdraw(http::Context& ctx, int64_t roleId, const std::vector<int64_t>& userIds) {
  RoleDetailResponse role;
  if (!FindRole(ctx, roleId, role)) return;
  if (!Allowed(ctx, MayRelinkMembers(ctx, role.RoleId, userIds, false))) return;
  auto s = NewRoleService().AuthUserDelete(role.RoleId, userIds);
  if (s) service::system::WriteOperLog(ctx, "给角色[" + role.RoleName + "]取消授权", service::system::kBusinessGrant);
  AnswerStatus(ctx, s);
}

void RoleController::RoleAuthUserCancel(http::Context& ctx) const {
  dto::system::RoleAuthUserCancelRequest request;
  if (auto s = http::BindJSON(ctx, request); !s) return Fail(ctx, s.message());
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
