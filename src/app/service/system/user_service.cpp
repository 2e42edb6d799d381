#include "app/service/system/user_service.h"

#include "app/model/system/sys_role.h"
#include "app/model/system/sys_user.h"
#include "app/model/system/sys_user_role.h"
#include "app/security/administrator.h"
#include "app/service/scan_rows.h"
#include "app/service/system/administrator_rules.h"
#include "app/service/system/role_service.h"
#include "app/service/system/user_service_avatar.h"
#include "app/service/system/user_service_password.h"
#include "common/password/password.h"
#include "common/utils/slices.h"
#include "framework/dal/database.h"
#include "framework/dal/query.h"

namespace cv::service::system {

using dto::system::UserDetailResponse;
using dto::system::UserTokenResponse;

using dto::system::derefStr;
using dto::system::SaveUser;
using dto::system::UserListResponse;
using model::system::SysUser;
using model::system::SysUserRole;

UserService NewUserService() { return UserService(dal::AppDB()); }

static std::vector<dal::Value> Values(const std::vector<int64_t>& ids) {
  return std::vector<dal::Value>(ids.begin(), ids.end());
}

// A link to an id that names no role would be a grant waiting for whoever takes that id.
static Status InsertRoleLinks(dal::Conn& c, int64_t userId, const std::vector<int64_t>& roleIds) {
  // Runs in the caller's transaction, so a failure at the third role also undoes the first two
  // links and what the caller wrote before them. The list is taken as it comes: a repeated id is
  // inserted again.
  for (int64_t roleId : roleIds) {
    auto known = dal::Query<model::system::SysRole>().Where("role_id = ?", {roleId}).Count(c);
    if (!known) return known.status();
    if (*known == 0) return Status::Error("角色不存在：" + std::to_string(roleId));
    SysUserRole link{userId, roleId};
    if (auto r = dal::Insert(c, link); !r) return r.status();
  }
  return Status::Ok();
}

// The new row of a create or an import; absent texts are empty.
static SysUser NewRow(const SaveUser& user) {
  // The password is copied as it stands, so it must already be a hash when it gets here.
  SysUser row;
  row.UserName = derefStr(user.UserName);
  row.NickName = derefStr(user.NickName);
  row.Email = derefStr(user.Email);
  row.Phonenumber = derefStr(user.Phonenumber);
  row.Sex = derefStr(user.Sex);
  row.Avatar = derefStr(user.Avatar);
  row.Password = derefStr(user.Password);
  row.Status = derefStr(user.Status);
  row.CreateBy = derefStr(user.CreateBy);
  row.Remark = derefStr(user.Remark);
  return row;
}

static const ListSpec<dto::system::UserListRequest>& UserList() {
  using R = dto::system::UserListRequest;
  // Built on the first call and shared afterwards. Sex and status must match exactly, and the
  // login date takes its two bounds from a pair of request fields.
  static const ListSpec<R> spec{.filters = {{"user_name", &R::UserName},
                                            {"nick_name", &R::NickName},
                                            {"phonenumber", &R::Phonenumber},
                                            {"sex", &R::Sex, Match::kEquals},
                                            {"status", &R::Status, Match::kEquals},
                                            {"login_date", &R::LoginDateBegin, Match::kDayBetween, &R::LoginDateEnd}},
                                .idColumn = "user_id",
                                .order = "user_id"};
  return spec;
}

Result<ListPage<UserListResponse>> UserService::GetUserList(bool page,
                                                            const dto::system::UserListRequest& request) const {
  return FindList<UserListResponse>(DB, UserList(), request, page);
}

ListPage<UserListResponse> UserService::GetUserListByRoleId(
    const dto::system::RoleAuthUserAllocatedListRequest& request, bool allocated) const {
  // Count and page share this text, so the total follows the same filters as the rows. In the
  // second form the LEFT JOIN leaves ur.user_id null just for users without a link, and the
  // requested role id plays no part.
  std::string from = allocated ? " FROM sys_user u JOIN sys_user_role ur ON ur.user_id = u.user_id WHERE ur.role_id = ?"
                               : " FROM sys_user u LEFT JOIN sys_user_role ur ON ur.user_id = u.user_id "
                                 "WHERE ur.user_id IS NULL";
  std::vector<dal::Value> args;
  // Arguments must follow the order of the question marks: the role id, then the name, then the
  // phone.
  if (allocated) args.push_back(request.RoleId);
  if (!request.UserName.empty()) {
    from += " AND u.user_name LIKE ?";
    args.push_back("%" + request.UserName + "%");
  }
  if (!request.Phonenumber.empty()) {
    from += " AND u.phonenumber LIKE ?";
    args.push_back("%" + request.Phonenumber + "%");
  }
  std::string limit;
  // Page 3 at 10 rows gives LIMIT 10 OFFSET 20; page numbers below 2 start at 0. A page size of 0
  // or less sets no limit, so the whole match is returned.
  if (request.PageSize > 0) {
    int64_t offset = request.PageNum > 1 ? (request.PageNum - 1) * request.PageSize : 0;
    limit = " LIMIT " + std::to_string(request.PageSize) + " OFFSET " + std::to_string(offset);
  }
  ListPage<UserListResponse> out;
  DB.Run([&](dal::Conn& c) {
    // A failed count leaves the total at 0 and a failed read leaves the rows empty. The callback
    // still returns Ok, so the caller cannot tell a failure from an empty result.
    if (auto n = c.Scalar("SELECT count(*)" + from, args); n && std::holds_alternative<int64_t>(*n))
      out.Total = std::get<int64_t>(*n);
    if (auto rows = ScanRows<UserListResponse>(c, "SELECT u.*" + from + " ORDER BY u.user_id" + limit, args))
      out.Rows = std::move(*rows);
    return Status::Ok();
  });
  return out;
}

static Result<std::vector<std::string>> ColumnOf(dal::Conn& c, const char* column, const std::vector<int64_t>& ids) {
  // With no ids there would be nothing to put inside IN (), so the query is skipped. The column
  // name goes into the SQL as text and must be a literal.
  if (ids.empty()) return std::vector<std::string>{};
  return ScanTexts(
      c, std::string("SELECT ") + column + " FROM sys_user WHERE user_id IN (" + Placeholders(ids.size()) + ")",
      Values(ids));
}

// The user of that id; user id 0 when there is none.
static Result<UserDetailResponse> UserOf(dal::Conn& c, int64_t userId) {
  auto rows = ScanRows<UserDetailResponse>(c, "SELECT * FROM sys_user WHERE user_id = ? LIMIT 1", {userId});
  if (!rows) return rows.status();
  return rows->empty() ? UserDetailResponse{} : rows->front();
}

// Ok when no user other than `userId` (0 for a new user) holds exactly that name.
static Status NameFree(dal::Conn& c, const std::string& userName, int64_t userId) {
  auto holder = c.Scalar("SELECT user_id FROM sys_user WHERE user_name = ? ORDER BY user_id DESC LIMIT 1", {userName});
  if (!holder) return holder.status();
  auto id = std::get_if<int64_t>(&*holder);
  // A free name yields no integer here, and an id equal to userId is the user keeping their own
  // name. For a new user userId is 0, which no positive id equals, so a holder found here is a
  // refusal.
  if (!id || *id <= 0 || *id == userId) return Status::Ok();
  return Status::Error((userId > 0 ? "修改用户 " : "新增用户 ") + userName + " 失败，该用户名已经存在！");
}

// Inside a write's transaction: the stored user, or the refusal of the administrator's rules
// and of a missing user.
static Result<UserDetailResponse> ChangeableUser(dal::Conn& c, int64_t userId, int64_t operatorId, bool password) {
  // The rule needs only the two ids and comes before the read, so a refused operator gets the same
  // answer whether or not the user exists.
  auto may = password ? MaySetPasswordOf(operatorId, userId) : MayChangeUser(operatorId, userId);
  if (!may) return may;
  auto stored = UserOf(c, userId);
  if (!stored) return stored.status();
  if (stored->UserId <= 0) return Status::Error("用户不存在");
  return stored;
}

Status UserService::CreateUser(const SaveUser& user, const std::vector<int64_t>& roleIds, int64_t operatorId) const {
  return DB.Transaction([&](dal::Conn& c) -> Status {
    SysUser row = NewRow(user);
    // The name and role refusals come before AttachAvatar, so a create that either of them stops
    // leaves the avatar file alone.
    if (auto s = NameFree(c, row.UserName, 0); !s) return s;
    // The empty list stands for the roles held so far: a new user has none.
    if (auto s = MayRelinkRoles(operatorId, {}, roleIds); !s) return s;
    row.Avatar = AttachAvatar(row.UserName, row.Avatar);
    auto id = dal::Insert(c, row);
    if (!id) return id.status();
    // The links need the id the insert has just produced, so the user row goes first.
    return InsertRoleLinks(c, *id, roleIds);
  });
}

Result<UserDetailResponse> UserService::UpdateUser(const SaveUser& user,
                                                   const std::optional<std::vector<int64_t>>& roleIds,
                                                   int64_t operatorId) const {
  std::vector<std::pair<std::string, dal::Value>> sets;
  // Absent and empty differ: an absent value leaves its column alone, while a present empty text
  // is written and clears it.
  auto set = [&](const char* column, const std::optional<std::string>& value) {
    if (value) sets.emplace_back(column, *value);
  };
  set("user_name", user.UserName);
  set("nick_name", user.NickName);
  set("email", user.Email);
  set("phonenumber", user.Phonenumber);
  set("sex", user.Sex);
  // The avatar departs from that rule: an empty one is ignored, and CleanUserAvatar is the call
  // that clears it.
  if (user.Avatar && !user.Avatar->empty()) {
    std::string name = derefStr(user.UserName);
    sets.emplace_back("avatar",
                      AvatarCarriesName(name, *user.Avatar) ? *user.Avatar : AttachAvatar(name, *user.Avatar));
  }
  set("password", user.Password);
  set("status", user.Status);
  set("update_by", user.UpdateBy);
  set("remark", user.Remark);
  // Filled inside the transaction before anything is written, so the caller gets the old values to
  // compare with the new ones.
  UserDetailResponse before;
  auto s = DB.Transaction([&](dal::Conn& c) -> Status {
    // A request that carries a password is judged by the password rule in place of the ordinary
    // one.
    auto stored = ChangeableUser(c, user.UserId, operatorId, user.Password.has_value());
    if (!stored) return stored.status();
    before = *stored;
    // A form that sends the unchanged name back needs no look-up and cannot be refused for it.
    if (user.UserName && *user.UserName != stored->UserName) {
      if (auto s = NameFree(c, *user.UserName, user.UserId); !s) return s;
    }
    if (user.Status) {
      if (auto s = MaySetStatus(operatorId, user.UserId, *user.Status); !s) return s;
    }
    // The held roles are read on this connection before the links are touched, so the rule
    // compares the old set with the requested one.
    if (roleIds) {
      if (auto s = MayRelinkRoles(operatorId, RoleIdsHeld(c, user.UserId), *roleIds); !s) return s;
    }
    // Role ids without a single field end here with the links untouched; AddAuthRole is the call
    // for links alone.
    if (sets.empty()) return Status::Ok();
    if (auto r = dal::Query<SysUser>().Where("user_id = ?", {user.UserId}).Update(c, sets); !r) return r.status();
    if (!roleIds) return Status::Ok();
    // Replacing means deleting first: links 2 and 3 replaced by 3 and 4 lose both, then gain 3 and
    // 4. An empty list that is present removes the links and adds none, while an absent list has
    // already returned above.
    if (auto r = dal::Query<SysUserRole>().Where("user_id = ?", {user.UserId}).Delete(c); !r) return r.status();
    return InsertRoleLinks(c, user.UserId, *roleIds);
  });
  if (!s) return s;
  return before;
}

Result<UserDetailResponse> UserService::SetPassword(int64_t userId, std::string_view password,
                                                    std::optional<std::string_view> oldPassword,
                                                    std::optional<std::string> updateBy, int64_t operatorId) const {
  // UpdateUser asks this again, but asking here keeps a refused operator from reaching the old
  // password test and the hashing.
  if (auto may = MaySetPasswordOf(operatorId, userId); !may) return may;
  auto stored = GetUserByUserId(userId);
  if (!stored) return stored.status();
  if (stored->UserId <= 0) return Status::Error("用户不存在");
  // Without an old password this is a reset, and nothing is compared. The text typed is verified
  // against the stored hash.
  if (oldPassword && !password::Verify(*oldPassword, stored->Password)) return Status::Error("旧密码输入错误");
  auto hash = HashNewPassword(password);
  if (!hash) return hash.status();
  // Fields left unset are not written, and std::nullopt for the roles keeps the links. UpdateUser
  // loads the user again in its transaction, so one deleted since the read above is still refused.
  SaveUser change;
  change.UserId = userId;
  change.Password = *hash;
  change.UpdateBy = std::move(updateBy);
  return UpdateUser(change, std::nullopt, operatorId);
}

Result<UserService::DeletedUsers> UserService::DeleteUser(const std::vector<int64_t>& ids, int64_t operatorId) const {
  // One forbidden id refuses the whole list, before a transaction is opened.
  if (utils::Contains(ids, security::kAdministratorUserId)) return Status::Error("超级管理员无法删除！");
  if (utils::Contains(ids, operatorId)) return Status::Error("当前登陆用户无法删除！");
  DeletedUsers deleted;
  auto s = DB.Transaction([&](dal::Conn& c) -> Status {
    // Names and avatar paths are read before the rows go, since they cannot be had afterwards. Ids
    // without a user match nothing and are passed over in silence.
    auto names = ColumnOf(c, "user_name", ids);
    if (!names) return Status::Error("获取用户信息失败: " + names.error());
    auto avatars = ColumnOf(c, "avatar", ids);
    if (!avatars) return Status::Error("获取用户头像失败: " + avatars.error());
    deleted = {std::move(*names), std::move(*avatars)};
    if (auto r = dal::Query<SysUser>().WhereIn("user_id", Values(ids)).Delete(c); !r) return r.status();
    // Removed with the users, as a link left behind would give its role to a user later stored
    // under the same id.
    if (auto r = dal::Query<SysUserRole>().WhereIn("user_id", Values(ids)).Delete(c); !r) return r.status();
    return Status::Ok();
  });
  if (!s) return s;
  return deleted;
}

Result<int64_t> UserService::BatchImportUsers(const std::function<Status(const InsertUser&)>& produce) const {
  int64_t inserted = 0;
  auto s = DB.Transaction([&](dal::Conn& c) -> Status {
    // Here produce runs inside the transaction and calls back for each user, so the Status it
    // returns decides between commit and rollback. It must pass on a failed insert: if it returned
    // Ok after one, the other rows would be committed.
    return produce([&](const SaveUser& user) -> Status {
      SysUser row = NewRow(user);
      // Imported users start without a picture, whatever the producer put in the field.
      row.Avatar.clear();
      // The check runs on the transaction's own connection, so it also sees the rows inserted
      // moments before: a name handed over twice is refused the second time.
      if (auto free = NameFree(c, row.UserName, 0); !free) return free;
      if (auto r = dal::Insert(c, row); !r) return r.status();
      ++inserted;
      return Status::Ok();
    });
  });
  if (!s) return s;
  return inserted;
}

Result<UserDetailResponse> UserService::AddAuthRole(int64_t userId, const std::vector<int64_t>& roleIds,
                                                    int64_t operatorId) const {
  UserDetailResponse before;
  auto s = DB.Transaction([&](dal::Conn& c) -> Status {
    // The false selects the ordinary change rule, as no password is involved.
    auto stored = ChangeableUser(c, userId, operatorId, false);
    if (!stored) return stored.status();
    before = *stored;
    // This has to precede the delete, after which the roles held could no longer be read. An empty
    // list takes the user's roles away.
    if (auto s = MayRelinkRoles(operatorId, RoleIdsHeld(c, userId), roleIds); !s) return s;
    if (auto r = dal::Query<SysUserRole>().Where("user_id = ?", {userId}).Delete(c); !r) return r.status();
    return InsertRoleLinks(c, userId, roleIds);
  });
  if (!s) return s;
  return before;
}

Status UserService::CleanUserAvatar(int64_t userId, int64_t operatorId) const {
  if (auto may = MayChangeUser(operatorId, userId); !may) return may;
  // A single statement needs no transaction. The count of rows it changed is dropped, which is why
  // an unknown id passes as success.
  auto r = DB.Run([&](dal::Conn& c) {
    return dal::Query<SysUser>().Where("user_id = ?", {userId}).Update(c, {{"avatar", std::string()}});
  });
  return r ? Status::Ok() : r.status();
}

Result<std::vector<std::string>> UserService::BatchResetPwd(const std::vector<int64_t>& ids, std::string_view password,
                                                            const std::string& operatorName, int64_t operatorId) const {
  // User 1 is the one account this rule protects, so the other ids are not asked about.
  if (utils::Contains(ids, security::kAdministratorUserId)) {
    if (auto may = MaySetPasswordOf(operatorId, security::kAdministratorUserId); !may) return may;
  }
  // One hash serves the whole list and is made before the transaction, which then holds the
  // database for less time.
  auto hash = HashNewPassword(password);
  if (!hash) return hash.status();
  std::vector<std::string> names;
  auto s = DB.Transaction([&](dal::Conn& c) -> Status {
    for (int64_t id : ids) {
      // The read supplies the name to return and catches an unknown id. If the third id is
      // unknown, the two passwords already set are rolled back and the names gathered are not
      // returned.
      auto user = dal::Query<SysUser>().Where("user_id = ?", {id}).First(c);
      if (!user) return user.status();
      if (user->UserId == 0) return Status::Error("用户不存在");
      names.push_back(user->UserName);
      auto r = dal::Query<SysUser>()
                   .Where("user_id = ?", {id})
                   .Update(c, {{"password", *hash}, {"update_by", operatorName}});
      if (!r) return r.status();
    }
    return Status::Ok();
  });
  if (!s) return s;
  return names;
}

Result<UserDetailResponse> UserService::GetUserByUserId(int64_t userId) const {
  return DB.Read([&](dal::Conn& c) { return UserOf(c, userId); });
}

Result<std::string> UserService::GetUserStatus(int64_t userId) const {
  // Every request asks: read on the side connection, it waits for no other request's
  // statement, and costs what a data stamp would.
  auto stored =
      DB.Read([&](dal::Conn& c) { return c.Scalar("SELECT status FROM sys_user WHERE user_id = ?", {userId}); });
  if (!stored) return stored.status();
  return dal::ToText(*stored);
}

UserTokenResponse UserService::GetUserByUsername(const std::string& userName) const {
  auto rows = DB.Run([&](dal::Conn& c) {
    return ScanRows<UserTokenResponse>(
        c,
        "SELECT user_id, user_name, nick_name, password, status FROM sys_user WHERE user_name = ? "
        "ORDER BY user_id DESC LIMIT 1",
        {userName});
  });
  // A failed read looks like an unknown name here, so callers test the user id. Writes use
  // NameFree, which returns the error instead.
  if (!rows || rows->empty()) return {};
  return rows->front();
}

bool UserService::UserHasPerms(int64_t userId, const std::vector<std::string>& perms) const {
  if (perms.empty()) return false;
  std::vector<dal::Value> args{userId};
  args.insert(args.end(), perms.begin(), perms.end());
  auto count = DB.Read([&](dal::Conn& c) {
    return c.Scalar(
        "SELECT count(*) FROM sys_user_role ur "
        "JOIN sys_role r ON r.role_id = ur.role_id AND r.status = '0' "
        "JOIN sys_role_menu rm ON rm.role_id = ur.role_id "
        "JOIN sys_menu m ON m.menu_id = rm.menu_id AND m.status = '0' "
        "WHERE ur.user_id = ? AND m.perms IN (" +
            Placeholders(perms.size()) + ")",
        args);
  });
  if (!count) return false;
  auto n = std::get_if<int64_t>(&*count);
  return n && *n > 0;
}

}  // namespace cv::service::system
