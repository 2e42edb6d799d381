/*
 * Turns the user requests into calls on the user and role services and shapes what they return
 * into replies. A typical change binds the request, calls the service with the operator's id, logs
 * the operation and then answers; a failure returns before the log line. The static helpers carry
 * the shared steps: some hand a status back to the caller, while FindUser and StoreAvatar answer
 * the failure themselves, so their empty result means that a reply has already gone out. Services
 * are made per call and the handlers hold no state.
 */
#include "app/controller/system/user_controller.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/controller/list_endpoint.h"
#include "app/controller/operation_log.h"
#include "app/controller/path_id.h"
#include "app/controller/replies.h"
#include "app/dto/system/id_list_json.h"
#include "app/security/administrator.h"
#include "app/security/security.h"
#include "app/service/system/role_service.h"
#include "app/service/system/status_words.h"
#include "app/service/system/user_import.h"
#include "app/service/system/user_service.h"
#include "app/service/system/user_service_avatar.h"
#include "app/service/system/user_service_password.h"
#include "common/upload/upload.h"
#include "common/utils/excel_exporter.h"
#include "common/utils/int_slice.h"
#include "common/utils/slices.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller::system {

using dto::system::AuthUserInfoResponse;
using dto::system::RoleListResponse;
using dto::system::SaveUser;
using nlohmann::json;
using security::kAdministratorRoleId;
using security::kAdministratorUserId;
using service::system::NewRoleService;
using service::system::NewUserService;

// The JSON body into a request, its "roleIds" included.
template <class R>
static Status BindUser(const http::Context& ctx, R& request) {
  // RoleIds is bound apart from the other fields and stays optional, so Update can pass on whether
  // the form sent the key at all.
  auto body = ctx.JSONBody();
  if (!body) return body.status();
  return dto::system::FromJsonWithIds(*body, request, "roleIds", request.RoleIds);
}

// The user with its enabled roles; "admin" for user 1.
static Result<AuthUserInfoResponse> UserWithRoles(int64_t userId) {
  auto user = NewUserService().GetUserByUserId(userId);
  if (!user) return user.status();
  AuthUserInfoResponse info;
  // Assigns only the base part of info from the stored user; Admin and Roles belong to the derived
  // record and are filled below.
  static_cast<dto::system::UserDetailResponse&>(info) = *user;
  info.Admin = info.UserId == kAdministratorUserId;
  // A read can succeed without finding a user, which shows as an id of 0. Roles are then not read,
  // and the result is still a success, so callers must not take success as proof that the user
  // exists.
  if (info.UserId > 0) info.Roles = NewRoleService().GetRoleListByUserId(info.UserId);
  return info;
}

// The stored user of that id, or the failure answered: the read's error, else "用户不存在".
static std::optional<dto::system::UserDetailResponse> FindUser(http::Context& ctx, int64_t userId) {
  auto user = NewUserService().GetUserByUserId(userId);
  if (!user) {
    Fail(ctx, user.error());
    return std::nullopt;
  }
  // Finding no row is not an error of the read, so it needs this second test. Either way the reply
  // is sent here, and the caller must just return.
  if (user->UserId <= 0) {
    Fail(ctx, "用户不存在");
    return std::nullopt;
  }
  return *user;
}

// Every role, without role 1 unless the form is user 1's.
static std::vector<RoleListResponse> OfferedRoles(int64_t userId) {
  auto roles = NewRoleService().GetAllRoles();
  // With roles 1, 2 and 3 stored, user 1 is offered all three, while user 5, or a new user's form
  // with id 0, is offered 2 and 3.
  if (userId == kAdministratorUserId) return roles;
  return utils::Filter(roles, [](const RoleListResponse& role) { return role.RoleId != kAdministratorRoleId; });
}

void UserController::List(http::Context& ctx) const {
  AnswerList<dto::system::UserListRequest>(
      ctx, [](const auto& request) { return NewUserService().GetUserList(true, request); });
}

void UserController::Detail(http::Context& ctx) const {
  // An id of 0 or less means the form for a new user: the block below is skipped and the reply
  // holds "roles" alone.
  int64_t userId = PathId(ctx.Param("userId"));
  auto reply = response::NewSuccess();
  if (userId > 0) {
    auto info = UserWithRoles(userId);
    if (!info) return Fail(ctx, info.error());
    std::vector<int64_t> roleIds;
    for (const auto& role : info->Roles) roleIds.push_back(role.RoleId);
    reply.SetData("data", dto::system::ToJson(*info)).SetData("roleIds", roleIds);
  }
  reply.SetData("roles", dal::ToJson(OfferedRoles(userId))).Json(ctx);
}

// The user fields of a create or update form, each present even when empty, but for the
// status: no status is valid but "0" and "1", and an empty one would lock the user out.
static SaveUser FormUser(const dto::system::CreateUserRequest& request) {
  // UserId, Password, CreateBy and UpdateBy are left unset for the caller to add. Update relies on
  // this: it never sets Password, so an update form cannot change it.
  SaveUser user;
  user.UserName = request.UserName;
  user.NickName = request.NickName;
  user.Email = request.Email;
  user.Phonenumber = request.Phonenumber;
  user.Sex = request.Sex;
  user.Avatar = request.Avatar;
  if (!request.Status.empty()) user.Status = request.Status;
  user.Remark = request.Remark;
  return user;
}

void UserController::Create(http::Context& ctx) const {
  dto::system::CreateUserRequest request;
  if (auto s = BindUser(ctx, request); !s) return Fail(ctx, s.message());
  // Hashing comes first, so a password that is refused ends the request before the user service is
  // called. Only the hash is put into the record.
  auto hash = service::system::HashNewPassword(request.Password);
  if (!hash) return Fail(ctx, hash.error());
  SaveUser user = FormUser(request);
  user.Password = *hash;
  user.CreateBy = security::GetAuthUserName(ctx);
  // A form without "roleIds" creates the user with an empty role list; there are no earlier roles
  // to keep, so the two cases may merge here.
  auto s =
      NewUserService().CreateUser(user, request.RoleIds.value_or(std::vector<int64_t>{}), security::GetAuthUserId(ctx));
  if (s)
    LogOperation(ctx, "用户新增[" + request.UserName + "_" + request.NickName + "]", service::system::kBusinessAdd);
  // Answers success and failure alike, which is why the log line above has its own test of the
  // status.
  AnswerStatus(ctx, s);
}

void UserController::Update(http::Context& ctx) const {
  dto::system::UpdateUserRequest request;
  if (auto s = BindUser(ctx, request); !s) return Fail(ctx, s.message());
  // An update without a status keeps the stored one.
  SaveUser user = FormUser(request);
  user.UserId = request.UserId;
  user.UpdateBy = security::GetAuthUserName(ctx);
  // RoleIds goes on as an optional, not through value_or as in Create: a form that did not send
  // the key must stay distinct from one that sent an empty list.
  auto s = NewUserService().UpdateUser(user, request.RoleIds, security::GetAuthUserId(ctx));
  if (s)
    LogOperation(ctx, "用户修改[" + request.UserName + "_" + request.NickName + "]", service::system::kBusinessUpdate);
  AnswerStatus(ctx, s.status());
}

void UserController::Remove(http::Context& ctx) const {
  // The path holds one or more ids: "5,6" becomes 5 and 6. Text that does not parse refuses the
  // whole request.
  auto ids = utils::StringToIntSlice(ctx.Param("userIds"), ",");
  if (!ids) return Fail(ctx, ids.error());
  auto deleted = NewUserService().DeleteUser(*ids, security::GetAuthUserId(ctx));
  if (!deleted) return Fail(ctx, deleted.error());
  LogOperation(ctx, "删除用户[" + service::system::JoinNames(deleted->Names) + "]", service::system::kBusinessDelete);
  // The service hands back the avatar addresses with the names, since the rows can no longer be
  // read for them. Files go only after the deletion has succeeded, so a refused request leaves
  // them in place.
  for (const auto& avatar : deleted->Avatars) service::system::RemoveAvatarFile(avatar);
  response::NewSuccess().Json(ctx);
}

void UserController::ImportData(http::Context& ctx) const {
  auto file = ctx.FormFile("file");
  if (!file) return Fail(ctx, file.error());
  // The result is the number of imported users; 12 of them give the log title "批量导入用户资料[共12条数据]".
  auto count = service::system::ImportUsers(NewUserService(), file->content, security::GetAuthUserName(ctx));
  if (!count) return Fail(ctx, std::move(count).error());
  std::string n = std::to_string(*count);
  LogOperation(ctx, "批量导入用户资料[共" + n + "条数据]", service::system::kBusinessImport);
  response::NewSuccess().SetMsg("导入成功，共 " + n + " 条数据").Json(ctx);
}

// Turns the stored code into the word for the sheet; a code other than "0" and "1" leaves the cell
// empty.
static std::string SexWord(const std::string& sex) {
  if (sex == "0") return "男";
  if (sex == "1") return "女";
  return {};
}

void UserController::Export(http::Context& ctx) const {
  dto::system::UserListRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  using dto::system::UserExportResponse;
  std::vector<UserExportResponse> rows;
  auto options = utils::StandardExportOptions();
  // The template is built from fixed example rows without reading any user. Sex is given as the
  // word, not the code, as in a real export.
  if (request.IsTemplate) {
    UserExportResponse first;
    first.UserName = "test1";
    first.NickName = "测试用户1";
    first.Sex = "男";
    first.Phonenumber = "13800000000";
    first.Email = "test1@example.com";
    first.Remark = "这是一条完整的示例数据";
    // This row fills just the two fields marked red below, whereas the first shows the other
    // template columns in use as well.
    UserExportResponse second;
    second.UserName = "test2";
    second.NickName = "测试用户2";
    rows = {first, second};
    options.ExcludeFields = {"Status", "LoginDate", "CreateTime"};
    options.RedFontFields = {"UserName", "NickName"};
  } else {
    // True asks for one page, as in List. Once rows are selected the flag is false, so the
    // selection is not cut to a page.
    auto page = NewUserService().GetUserList(request.Selections.empty(), request);
    if (!page) return Fail(ctx, page.error());
    for (const auto& user : page->Rows) {
      // The values are matched to the fields of UserExportResponse by position. Most are strings,
      // so a changed order there would still compile and put values under the wrong headers.
      rows.push_back({user.UserId, user.UserName, user.NickName, SexWord(user.Sex), user.Phonenumber, user.Email,
                      service::system::StatusExportWord(user.Status), user.Remark, user.LoginDate.Format(),
                      user.CreateTime.Format()});
    }
  }
  auto exporter = utils::NewExcelExporter();
  exporter.SetFileName(utils::ExportFileName("user"));
  exporter.SetRows(utils::EachOf(std::move(rows)), utils::ByField<UserExportResponse>());
  exporter.SetOptions(std::move(options));
  exporter.SetAutoHeadersFromStruct<UserExportResponse>();
  // On success the workbook itself is the reply, so nothing else may be written after it; only a
  // failure is answered with the envelope.
  if (auto s = exporter.ExportAndDownload(ctx.writer()); !s) Fail(ctx, s.message());
}

// Sets the password of an existing user and logs `verb` + "用户[name_nick]的密码".
static void SetPassword(http::Context& ctx, int64_t userId, const std::string& newPassword,
                        std::optional<std::string_view> oldPassword, const std::string& verb) {
  // ResetPwd passes no old password, EditUserPwdById passes the one from the form. An empty old
  // password is still a value and so differs from std::nullopt. The view points into the caller's
  // request, which outlives this call.
  auto user = NewUserService().SetPassword(userId, newPassword, oldPassword, security::GetAuthUserName(ctx),
                                           security::GetAuthUserId(ctx));
  if (!user) return Fail(ctx, user.error());
  // The names come from the user the service returns, as the request carries only an id. With verb
  // "重置" and user test1_Tom the title is "重置用户[test1_Tom]的密码".
  LogOperation(ctx, verb + "用户[" + user->UserName + "_" + user->NickName + "]的密码",
               service::system::kBusinessUpdate);
  response::NewSuccess().Json(ctx);
}

// Borrows the update form's record, but reads only UserId and Password from it; other keys sent
// along have no effect.
void UserController::ResetPwd(http::Context& ctx) const {
  dto::system::UpdateUserRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  SetPassword(ctx, request.UserId, request.Password, std::nullopt, "重置");
}

void UserController::EditUserPwdById(http::Context& ctx) const {
  dto::system::EditUserPwdRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  SetPassword(ctx, request.UserId, request.NewPassword, request.OldPassword, "修改");
}

void UserController::ResetPwdBatchByIds(http::Context& ctx) const {
  auto body = ctx.JSONBody();
  if (!body) return Fail(ctx, body.error());
  auto ids = dto::system::IdListFromJson(*body, "ids");
  // Two layers are unpacked: the outer result fails on a malformed list, while the inner optional
  // is empty when there is no list, which goes to the service as an empty one.
  if (!ids) return Fail(ctx, ids.error());
  std::string newPassword;
  // Looking up a key with [] throws on JSON such as an array or a number, so the body's kind is
  // tested first. Without the key, newPassword stays empty and is passed on like that.
  if (body->is_object() && body->contains("password")) {
    if (auto s = dal::detail::FromJsonValue((*body)["password"], newPassword); !s) return Fail(ctx, s.message());
  }
  auto names = NewUserService().BatchResetPwd(ids->value_or(std::vector<int64_t>{}), newPassword,
                                              security::GetAuthUserName(ctx), security::GetAuthUserId(ctx));
  if (!names) return Fail(ctx, names.error());
  LogOperation(ctx, "批量重置用户账号[" + service::system::JoinNames(*names) + "]的密码",
               service::system::kBusinessUpdate);
  response::NewSuccess().Json(ctx);
}

void UserController::ChangeStatus(http::Context& ctx) const {
  dto::system::UpdateUserRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  // Only the status and the updater's name are set beside the id, and std::nullopt stands for
  // roles that were not sent, so the user's roles are left alone.
  SaveUser change;
  change.UserId = request.UserId;
  change.Status = request.Status;
  change.UpdateBy = security::GetAuthUserName(ctx);
  auto user = NewUserService().UpdateUser(change, std::nullopt, security::GetAuthUserId(ctx));
  if (!user) return Fail(ctx, user.error());
  // The title takes the names from the updated user, not from the request, which need not carry
  // them.
  LogOperation(ctx,
               "设置用户[" + user->UserName + "_" + user->NickName + "]的账号状态为：" +
                   service::system::StatusChangeWord(request.Status),
               service::system::kBusinessUpdate);
  response::NewSuccess().Json(ctx);
}

void UserController::AuthRole(http::Context& ctx) const {
  int64_t userId = PathId(ctx.Param("userId"));
  auto reply = response::NewSuccess();
  // Stays empty when no user id is given, so every offered role is then flagged false.
  std::vector<int64_t> held;
  if (userId > 0) {
    auto info = UserWithRoles(userId);
    if (!info) return Fail(ctx, info.error());
    for (const auto& role : info->Roles) held.push_back(role.RoleId);
    reply.SetData("user", dto::system::ToJson(*info));
  }
  auto roles = OfferedRoles(userId);
  if (userId != kAdministratorUserId) {
    // If the user holds role 2 and is offered 2 and 3, the flags become true and false. For user 1
    // the loop is skipped and the flags stay as the role service returned them.
    for (auto& role : roles) role.Flag = utils::Contains(held, role.RoleId);
  }
  reply.SetData("roles", dal::ToJson(roles)).Json(ctx);
}

void UserController::AddAuthRole(http::Context& ctx) const {
  dto::system::AddUserAuthRoleRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  // Here the ids arrive as one text such as "2,3", unlike the "roleIds" list of the create and
  // update forms.
  auto roleIds = utils::StringToIntSlice(request.RoleIds, ",");
  if (!roleIds) return Fail(ctx, roleIds.error());
  auto user = NewUserService().AddAuthRole(request.UserId, *roleIds, security::GetAuthUserId(ctx));
  if (!user) return Fail(ctx, user.error());
  LogOperation(ctx, "给用户[" + user->UserName + "_" + user->NickName + "]分配角色", service::system::kBusinessGrant);
  response::NewSuccess().Json(ctx);
}

void UserController::GetProfile(http::Context& ctx) const {
  auto info = UserWithRoles(security::GetAuthUserId(ctx));
  if (!info) return Fail(ctx, info.error());
  std::string group;
  // Joins the names with commas and no leading one: "a" and "b" give "a,b", and a user without
  // roles gets an empty text.
  for (const auto& name : NewRoleService().GetRoleNamesByUserId(info->UserId))
    group += (group.empty() ? "" : ",") + name;
  response::NewSuccess().SetData("data", dto::system::ToJson(*info)).SetData("roleGroup", group).Json(ctx);
}

void UserController::UpdateProfile(http::Context& ctx) const {
  dto::system::UpdateProfileRequest request;
  if (auto s = http::BindJSON(ctx, request); !s) return Fail(ctx, s.message());
  SaveUser change;
  // The id is the logged-in user's and is not taken from the body, so this form can change only
  // one's own row. Status, password and roles are not copied from it either.
  change.UserId = security::GetAuthUserId(ctx);
  change.NickName = request.NickName;
  change.Email = request.Email;
  change.Phonenumber = request.Phonenumber;
  change.Sex = request.Sex;
  AnswerStatus(ctx, NewUserService().UpdateUser(change, std::nullopt, change.UserId).status());
}

void UserController::UserProfileUpdatePwd(http::Context& ctx) const {
  dto::system::UserProfileUpdatePwdRequest request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  int64_t self = security::GetAuthUserId(ctx);
  // The user is both target and operator, hence self twice. The old password is always passed on,
  // and no updater name is given.
  AnswerStatus(
      ctx, NewUserService().SetPassword(self, request.NewPassword, request.OldPassword, std::nullopt, self).status());
}

// The "avatarfile" part stored in the avatar folder; its address, or the refusal answered.
static std::optional<std::string> StoreAvatar(http::Context& ctx) {
  auto part = ctx.FormFile("avatarfile");
  if (!part) {
    Fail(ctx, part.error());
    return std::nullopt;
  }
  // Avatars may be SVG, which the background picture does not accept.
  auto saved = service::system::StoreUploadedImage("avatar", {"image/jpeg", "image/png", "image/svg+xml"},
                                                   {part->fileName, 0, part->contentType, std::string(part->content)});
  if (!saved) {
    Fail(ctx, saved.error());
    return std::nullopt;
  }
  return "/" + saved->UrlPath + saved->FileName;
}

void UserController::UserProfileUpdateAvatar(http::Context& ctx) const {
  auto avatar = StoreAvatar(ctx);
  if (!avatar) return;
  // The stored name, not the one copied at login: the user may have renamed the account.
  auto service = NewUserService();
  // FindUser has already answered when it returns nothing, so the handler only returns; a second
  // reply here would follow the first.
  auto self = FindUser(ctx, security::GetAuthUserId(ctx));
  if (!self) return;
  SaveUser change;
  change.UserId = self->UserId;
  change.UserName = self->UserName;
  change.Avatar = *avatar;
  if (auto s = service.UpdateUser(change, std::nullopt, change.UserId); !s) return Fail(ctx, s.error());
  // Reads the user again so that "imgUrl" is the address the row now holds. No else is needed, as
  // FindUser answers its own failure.
  if (auto saved = FindUser(ctx, change.UserId)) response::NewSuccess().SetData("imgUrl", saved->Avatar).Json(ctx);
}

void UserController::UserAvatar(http::Context& ctx) const {
  // Changes no user row: the form gets the address and sends it back as the avatar when it is
  // saved. StoreAvatar has answered any refusal.
  if (auto avatar = StoreAvatar(ctx)) response::NewSuccess().SetData("imgUrl", *avatar).Json(ctx);
}

void UserController::DeleteUserAvatar(http::Context& ctx) const {
  dto::system::DeleteUserAvatarRequest request;
  if (auto s = http::BindJSON(ctx, request); !s) return Fail(ctx, s.message());
  // Refused before the service is called, since 0 is no user's id.
  if (request.UserId == 0) return Fail(ctx, "userId 不能为空");
  AnswerStatus(ctx, NewUserService().CleanUserAvatar(request.UserId, security::GetAuthUserId(ctx)));
}

}  // namespace cv::controller::system
