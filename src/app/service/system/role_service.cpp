/*
 * Reads and changes roles together with their links to menus and users. Creating, updating,
 * deleting, switching status and changing members each run in one transaction, in which the checks
 * come before the first write and an error ends the work. The static helpers take that
 * transaction's connection, so what they read belongs to the same unit as the write that follows.
 * In the detail records a role id of 0 means "no such role", while a failed read is a separate
 * error status; the public list and name lookups fold both into an empty or default result.
 */
#include "app/service/system/role_service.h"

#include <algorithm>
#include <functional>

#include "app/model/system/sys_role.h"
#include "app/model/system/sys_role_menu.h"
#include "app/model/system/sys_user_role.h"
#include "app/security/administrator.h"
#include "app/service/scan_rows.h"
#include "app/service/system/administrator_rules.h"
#include "framework/dal/database.h"
#include "framework/dal/query.h"

namespace cv::service::system {

using dto::system::RoleDetailResponse;
using dto::system::RoleListResponse;
using dto::system::SaveRole;
using model::system::SysRole;
using model::system::SysRoleMenu;
using model::system::SysUserRole;

// Stops at the first failed insert, with the earlier links already written, so it belongs inside
// the caller's transaction. An empty list is fine and inserts nothing.
static Status InsertMenuLinks(dal::Conn& c, int64_t roleId, const std::vector<int64_t>& menuIds) {
  for (int64_t menuId : menuIds) {
    SysRoleMenu link{roleId, menuId};
    if (auto r = dal::Insert(c, link); !r) return r.status();
  }
  return Status::Ok();
}

static std::vector<dal::Value> Values(const std::vector<int64_t>& ids) {
  return std::vector<dal::Value>(ids.begin(), ids.end());
}

RoleService NewRoleService() { return RoleService(dal::AppDB()); }

static const ListSpec<dto::system::RoleListRequest>& RoleList() {
  using R = dto::system::RoleListRequest;
  // Built on the first call and shared by later ones, so it must hold nothing of a single request.
  // The creation time is the one filter that reads two request fields, the first and the last day.
  // In the order, role_id breaks ties between equal role_sort values, so that rows do not shift
  // between pages.
  static const ListSpec<R> spec{
      .filters = {{"role_name", &R::RoleName},
                  {"status", &R::Status, Match::kEquals},
                  {"remark", &R::Remark},
                  {"create_time", &R::CreateTimeBegin, Match::kDayBetween, &R::CreateTimeEnd}},
      .idColumn = "role_id",
      .order = "role_sort, role_id"};
  return spec;
}

Result<ListPage<RoleListResponse>> RoleService::GetRoleList(const dto::system::RoleListRequest& request,
                                                            bool page) const {
  return FindList<RoleListResponse>(DB, RoleList(), request, page);
}

std::vector<RoleListResponse> RoleService::GetAllRoles() const {
  // An empty request sets no filter, and without paging the whole list comes back in one piece.
  auto roles = GetRoleList({}, false);
  return roles ? std::move(roles->Rows) : std::vector<RoleListResponse>{};
}

static Result<RoleDetailResponse> RoleOf(dal::Conn& c, int64_t roleId) {
  return dal::Query<RoleDetailResponse>().Where("role_id = ?", {roleId}).First(c);
}

Result<RoleDetailResponse> RoleService::GetRoleByRoleId(int64_t roleId) const {
  return DB.Run([&](dal::Conn& c) { return RoleOf(c, roleId); });
}

// The first of `roleIds` that the user holds (whatever its status), so that an operator
// does not delete or disable their own role; role id 0 when none, and always for user 1.
static Result<RoleDetailResponse> FirstRoleHeldBy(dal::Conn& c, int64_t userId, const std::vector<int64_t>& roleIds) {
  // User 1 is let through before any read, so the own-role refusals of the callers never apply to
  // it.
  if (userId == security::kAdministratorUserId) return RoleDetailResponse{};
  auto held = RoleIdsHeld(c, userId);
  // The order of `roleIds` decides which role is reported, not the order of the stored links: for
  // {4, 2} with both held, it is role 4.
  for (int64_t roleId : roleIds) {
    if (std::find(held.begin(), held.end(), roleId) == held.end()) continue;
    // A link to a role row that is gone still counts as held.
    auto role = RoleOf(c, roleId);
    // For a role row that is gone, RoleOf gives id 0, which callers would take for "none held".
    // Putting the id back keeps the refusal: a leftover link to role 7 reports id 7 with an empty
    // name.
    if (role) role->RoleId = roleId;
    return role;
  }
  return RoleDetailResponse{};
}

// Ok when no role other than `roleId` (0 for a new role) has exactly that name.
static Status NameFree(dal::Conn& c, const std::string& roleName, int64_t roleId) {
  auto same = dal::Query<RoleDetailResponse>().Where("role_name = ?", {roleName}).Order("role_id DESC").First(c);
  if (!same) return same.status();
  // An id of 0 means the name is unused, and a role may keep its own name: for role 5, a match of
  // 5 passes and a match of 3 is refused.
  if (same->RoleId <= 0 || same->RoleId == roleId) return Status::Ok();
  // The id also picks the wording: above 0 it is a change of an existing role, 0 comes from
  // CreateRole.
  if (roleId > 0) return Status::Error("修改成角色 " + roleName + " 失败，该角色名已经存在！");
  return Status::Error("新增角色" + roleName + "失败，该角色名称已经存在！");
}

RoleDetailResponse RoleService::GetRoleByRoleName(const std::string& roleName) const {
  auto role = DB.Run([&](dal::Conn& c) {
    // Takes the highest id, as NameFree does, so both settle on the same row if a name is stored
    // twice.
    return dal::Query<RoleDetailResponse>().Where("role_name = ?", {roleName}).Order("role_id DESC").First(c);
  });
  return role ? *role : RoleDetailResponse{};
}

std::vector<std::string> RoleService::GetRoleNamesByUserId(int64_t userId) const {
  std::vector<std::string> names;
  // Only enabled roles are named, in the order of role_sort and then id, because the list read
  // below filters and sorts that way.
  for (const auto& role : GetRoleListByUserId(userId)) names.push_back(role.RoleName);
  return names;
}

Status RoleService::CreateRole(const SaveRole& role, const std::vector<int64_t>& menuIds) const {
  return DB.Transaction([&](dal::Conn& c) -> Status {
    if (auto s = NameFree(c, role.RoleName, 0); !s) return s;
    SysRole row;
    row.RoleName = role.RoleName;
    row.RoleSort = role.RoleSort;
    // A setting that was not sent becomes 1 here, whereas WriteRole leaves the stored value alone
    // in that case.
    row.MenuCheckStrictly = role.MenuCheckStrictly.value_or(1);
    row.Status = role.Status;
    row.CreateBy = role.CreateBy;
    row.Remark = role.Remark.value_or("");
    auto id = dal::Insert(c, row);
    if (!id) return id.status();
    // The links need the id the insert has just produced, so the role row has to come first.
    return InsertMenuLinks(c, *id, menuIds);
  });
}

// The role's set fields and, when given, its menu links; nothing when no field is set.
static Status WriteRole(dal::Conn& c, const SaveRole& role, const std::optional<std::vector<int64_t>>& menuIds) {
  std::vector<std::pair<std::string, dal::Value>> sets;
  // Only fields that carry a value are written. For texts and the sort number, empty and 0 mean
  // "leave as it is", so neither can be stored through this path. The optional fields can be set
  // to any value: a remark of "" clears the stored one, an absent remark keeps it.
  if (!role.RoleName.empty()) sets.emplace_back("role_name", role.RoleName);
  if (role.RoleSort != 0) sets.emplace_back("role_sort", role.RoleSort);
  if (role.MenuCheckStrictly) sets.emplace_back("menu_check_strictly", *role.MenuCheckStrictly);
  if (!role.Status.empty()) sets.emplace_back("status", role.Status);
  if (!role.UpdateBy.empty()) sets.emplace_back("update_by", role.UpdateBy);
  if (role.Remark) sets.emplace_back("remark", *role.Remark);
  if (sets.empty()) return Status::Ok();
  if (auto r = dal::Query<SysRole>().Where("role_id = ?", {role.RoleId}).Update(c, sets); !r) return r.status();
  // No list and an empty list differ: the first keeps the stored links, the second removes them
  // all.
  if (!menuIds) return Status::Ok();
  // The links are replaced as a whole: with menus 1 and 2 stored and {2, 3} given, both old links
  // go, then 2 and 3 are inserted.
  if (auto r = dal::Query<SysRoleMenu>().Where("role_id = ?", {role.RoleId}).Delete(c); !r) return r.status();
  return InsertMenuLinks(c, role.RoleId, *menuIds);
}

Status RoleService::UpdateRole(const SaveRole& role, const std::optional<std::vector<int64_t>>& menuIds,
                               int64_t operatorId) const {
  // This rule needs nothing but the two ids, so a refusal costs no transaction.
  if (auto may = MayChangeRole(operatorId, role.RoleId); !may) return may;
  return DB.Transaction([&](dal::Conn& c) -> Status {
    if (auto s = NameFree(c, role.RoleName, role.RoleId); !s) return s;
    return WriteRole(c, role, menuIds);
  });
}

// Inside a write's transaction: the stored role, or "角色不存在".
static Result<RoleDetailResponse> ExistingRole(dal::Conn& c, int64_t roleId) {
  auto role = RoleOf(c, roleId);
  if (!role) return role.status();
  if (role->RoleId <= 0) return Status::Error("角色不存在");
  return role;
}

Result<RoleDetailResponse> RoleService::ChangeRoleStatus(int64_t roleId, const std::string& status,
                                                         const std::string& updateBy, int64_t operatorId) const {
  // Lives outside the lambda to outlast the transaction. It is filled before the write, so the
  // caller gets the role with its former status.
  RoleDetailResponse before;
  auto s = DB.Transaction([&](dal::Conn& c) -> Status {
    // Existence is checked first, so an unknown id is reported as such and not as a refusal.
    auto role = ExistingRole(c, roleId);
    if (!role) return role.status();
    before = *role;
    if (auto may = MayChangeRole(operatorId, roleId); !may) return may;
    // Any status but "0" counts as disabling and must not hit a role the operator holds; enabling
    // skips this test.
    if (status != "0") {
      auto own = FirstRoleHeldBy(c, operatorId, {roleId});
      if (!own) return own.status();
      if (own->RoleId != 0)
        return Status::Error("不能停用当前登录操作员所属的角色【" + role->RoleName +
                             "】，否则该操作员将失去全部菜单权限！");
    }
    // The fields left at their defaults are skipped by WriteRole, so just status and update_by are
    // written, and the null option keeps the menu links.
    SaveRole change;
    change.RoleId = roleId;
    change.Status = status;
    change.UpdateBy = updateBy;
    return WriteRole(c, change, std::nullopt);
  });
  if (!s) return s;
  return before;
}

Result<std::vector<std::string>> RoleService::DeleteRole(const std::vector<int64_t>& roleIds,
                                                         int64_t operatorId) const {
  if (auto may = MayDeleteRoles(roleIds); !may) return may;
  std::vector<std::string> names;
  auto s = DB.Transaction([&](dal::Conn& c) -> Status {
    // One held role refuses the whole request, so the other roles in the list stay as well.
    auto own = FirstRoleHeldBy(c, operatorId, roleIds);
    if (!own) return own.status();
    if (own->RoleId != 0)
      return Status::Error("不能删除当前登录操作员所属的角色【" + own->RoleName +
                           "】，否则该操作员将失去全部菜单权限！");
    // The names have to be read before the rows go. An id without a row adds no name and is no
    // error, so the result can be shorter than `roleIds`.
    for (int64_t id : roleIds) {
      auto role = RoleOf(c, id);
      if (!role) return role.status();
      if (role->RoleId > 0) names.push_back(role->RoleName);
    }
    if (auto r = dal::Query<SysRole>().WhereIn("role_id", Values(roleIds)).Delete(c); !r) return r.status();
    // Both link tables are cleared along with the roles, so that no menu or user stays linked to a
    // role that no longer exists.
    if (auto r = dal::Query<SysRoleMenu>().WhereIn("role_id", Values(roleIds)).Delete(c); !r) return r.status();
    if (auto r = dal::Query<SysUserRole>().WhereIn("role_id", Values(roleIds)).Delete(c); !r) return r.status();
    return Status::Ok();
  });
  if (!s) return s;
  return names;
}

// The refusals of a change of the role's members: the same rules as on the user side,
// where user 1's links and role 1's members are the administrator's.
static Status MayRelinkMembers(int64_t operatorId, int64_t roleId, const std::vector<int64_t>& userIds, bool grant) {
  // A single user the operator may not change refuses the request for all of them.
  for (int64_t userId : userIds) {
    if (auto s = MayChangeUser(operatorId, userId); !s) return s;
  }
  std::vector<int64_t> none, role = {roleId};
  // The change is put as role lists before and after, holding this role alone. Granting role 1
  // becomes {} to {1} and withdrawing it {1} to {}, so an operator other than user 1 gets the
  // refusal that fits the direction.
  return MayRelinkRoles(operatorId, grant ? none : role, grant ? role : none);
}

// One transaction: the role (or "角色不存在"), the rules of a change of its members, then
// `relink`. Returns the role.
static Result<RoleDetailResponse> RelinkMembers(dal::Database& db, int64_t roleId, const std::vector<int64_t>& userIds,
                                                int64_t operatorId, bool grant,
                                                const std::function<Status(dal::Conn&)>& relink) {
  RoleDetailResponse found;
  auto s = db.Transaction([&](dal::Conn& c) -> Status {
    auto role = ExistingRole(c, roleId);
    if (!role) return role.status();
    found = *role;
    if (auto may = MayRelinkMembers(operatorId, roleId, userIds, grant); !may) return may;
    // Runs last, so `relink` can rely on the role existing and on the rules having passed; its
    // error becomes the result of the whole call.
    return relink(c);
  });
  if (!s) return s;
  return found;
}

Result<RoleDetailResponse> RoleService::AuthUserSelectAll(int64_t roleId, const std::vector<int64_t>& userIds,
                                                          int64_t operatorId) const {
  return RelinkMembers(DB, roleId, userIds, operatorId, true, [&](dal::Conn& c) -> Status {
    // A user who already holds the role keeps one link, not two.
    for (int64_t userId : userIds) {
      // The condition is tested anew for each insert, so a user listed twice gets one link as
      // well: the second statement finds the row of the first. The ids are bound twice, once for
      // the new row and once for the test.
      auto r = c.Exec(
          "INSERT INTO sys_user_role (user_id, role_id) SELECT ?, ? WHERE NOT EXISTS "
          "(SELECT 1 FROM sys_user_role WHERE user_id = ? AND role_id = ?)",
          {userId, roleId, userId, roleId});
      if (!r) return r.status();
    }
    return Status::Ok();
  });
}

Result<RoleDetailResponse> RoleService::AuthUserDelete(int64_t roleId, const std::vector<int64_t>& userIds,
                                                       int64_t operatorId) const {
  return RelinkMembers(DB, roleId, userIds, operatorId, false, [&](dal::Conn& c) -> Status {
    // With no users named there is nothing to withdraw, and the delete is not built at all. The
    // role and the rules have been checked by then, so an unknown role is still an error.
    if (userIds.empty()) return Status::Ok();
    auto r = dal::Query<SysUserRole>().Where("role_id = ?", {roleId}).WhereIn("user_id", Values(userIds)).Delete(c);
    return r ? Status::Ok() : r.status();
  });
}

// Reads the links alone, without joining sys_role, so ids of disabled roles and of roles whose row
// is gone are included. It works on the caller's connection, which lets FirstRoleHeldBy use it
// within a transaction.
std::vector<int64_t> RoleIdsHeld(dal::Conn& c, int64_t userId) {
  std::vector<int64_t> ids;
  c.Each("SELECT role_id FROM sys_user_role WHERE user_id = ?", {userId}, [&](const dal::Row& row) {
    if (auto id = std::get_if<int64_t>(&row.values.front())) ids.push_back(*id);
    return Status::Ok();
  });
  return ids;
}

std::vector<int64_t> RoleService::GetRoleIdsByUserId(int64_t userId) const {
  return DB.Run([&](dal::Conn& c) { return RoleIdsHeld(c, userId); });
}

std::vector<RoleListResponse> RoleService::GetRoleListByUserId(int64_t userId) const {
  auto rows = DB.Read([&](dal::Conn& c) {
    // Unlike RoleIdsHeld, the join drops links to missing roles, and the status test drops
    // disabled ones.
    return ScanRows<RoleListResponse>(c,
                                      "SELECT r.* FROM sys_role r "
                                      "JOIN sys_user_role ur ON ur.role_id = r.role_id "
                                      "WHERE ur.user_id = ? AND r.status = '0' "
                                      "ORDER BY r.role_sort, r.role_id",
                                      {userId});
  });
  return rows ? std::move(*rows) : std::vector<RoleListResponse>{};
}

std::vector<std::string> RoleService::GetRoleKeysByUserId(int64_t userId) {
  // The user id alone decides; the stored roles are not consulted.
  return {userId == security::kAdministratorUserId ? "admin" : "common"};
}

void RoleService::EnsureMenuPermission(int64_t userId, const std::string& menuName) const {
  auto menuId = DB.Run([&](dal::Conn& c) {
    // If several menus share the name, the lowest id is the one that gets linked.
    return c.Scalar("SELECT menu_id FROM sys_menu WHERE menu_name = ? ORDER BY menu_id LIMIT 1", {menuName});
  });
  // Without such a menu, or after a failed read, there is nothing to link and the call ends
  // quietly.
  if (!menuId || dal::IsNull(*menuId)) return;
  // Goes through all role ids linked to the user, disabled roles included.
  for (int64_t roleId : GetRoleIdsByUserId(userId)) {
    DB.Run([&](dal::Conn& c) {
      auto linked = c.Scalar("SELECT count(*) FROM sys_role_menu WHERE role_id = ? AND menu_id = ?", {roleId, *menuId});
      // The zero is made an int64_t because comparing two Values also compares the type they hold.
      // Inserting only at a count of 0 makes repeated calls harmless: the next one counts 1 and
      // adds nothing.
      if (linked && *linked == dal::Value(int64_t(0)))
        c.Exec("INSERT INTO sys_role_menu (role_id, menu_id) VALUES (?, ?)", {roleId, *menuId});
      return Status::Ok();
    });
  }
}

}  // namespace cv::service::system
