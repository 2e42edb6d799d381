#pragma once
// The roles: their list and maintenance, their grants to users, the reads the login and
// the user pages take, and the menu every login grants.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/dto/system/role_list_response.h"
#include "app/dto/system/role_requests.h"
#include "app/dto/system/role_responses.h"
#include "app/dto/system/save_role.h"
#include "app/service/list_query.h"
#include "framework/result.h"

namespace cv::dal {
class Conn;
class Database;
}  // namespace cv::dal

namespace cv::service::system {

class RoleService {
 public:
  explicit RoleService(dal::Database& db) : DB(db) {}

  // The roles under the request's filters, by role_sort then role_id, selected as
  // FindList says; paged only when `page`.
  Result<ListPage<dto::system::RoleListResponse>> GetRoleList(const dto::system::RoleListRequest& request,
                                                              bool page) const;

  // Every role, disabled ones too, by role_sort then role_id; none when the read fails.
  std::vector<dto::system::RoleListResponse> GetAllRoles() const;

  // The role of that id; role id 0 when there is none. A failed read is its error.
  Result<dto::system::RoleDetailResponse> GetRoleByRoleId(int64_t roleId) const;

  // The role of exactly that name with the highest id; role id 0 when there is none.
  dto::system::RoleDetailResponse GetRoleByRoleName(const std::string& roleName) const;

  // The names of the enabled roles the user holds, in role order.
  std::vector<std::string> GetRoleNamesByUserId(int64_t userId) const;

  // One transaction: refuses a name a role holds ("新增角色<name>失败，该角色名称已经存在！"),
  // then inserts the role row (empty status "0") and one menu link per id as given.
  Status CreateRole(const dto::system::SaveRole& role, const std::vector<int64_t>& menuIds) const;

  // One transaction: refuses role 1 for anyone but user 1 (MayChangeRole) and a name
  // another role holds ("修改成角色 <name> 失败，该角色名已经存在！"), then writes the set fields
  // of the role (see SaveRole) and, when `menuIds` is given, replaces the role's menu links
  // by them. Nothing at all is written when no field is set. An id that matches no role
  // changes no row.
  Status UpdateRole(const dto::system::SaveRole& role, const std::optional<std::vector<int64_t>>& menuIds,
                    int64_t operatorId) const;

  // One transaction: refuses a missing role ("角色不存在"), role 1 for anyone but user 1,
  // and any status but "0" on a role the operator holds ("不能停用当前登录操作员所属的角色
  // 【<name>】，否则该操作员将失去全部菜单权限！"; never for user 1), then writes the status
  // (when not empty) and update_by. Returns the role as stored before.
  Result<dto::system::RoleDetailResponse> ChangeRoleStatus(int64_t roleId, const std::string& status,
                                                           const std::string& updateBy, int64_t operatorId) const;

  // One transaction: refuses role 1 ("超级管理员角色不能删除！") and a role the operator holds
  // ("不能删除当前登录操作员所属的角色【<name>】，否则该操作员将失去全部菜单权限！"; a link to a
  // role row that is gone counts; never for user 1), then removes the roles, their menu
  // links and their user links. Returns the names of the roles found, in the order of ids.
  Result<std::vector<std::string>> DeleteRole(const std::vector<int64_t>& roleIds, int64_t operatorId) const;

  // One transaction: refuses a missing role ("角色不存在"), user 1 among the users and a
  // link of role 1 for anyone but user 1 (MayChangeUser, MayRelinkRoles), then adds one
  // user link per id, as given (a pair already linked stays one). Returns the role.
  Result<dto::system::RoleDetailResponse> AuthUserSelectAll(int64_t roleId, const std::vector<int64_t>& userIds,
                                                            int64_t operatorId) const;

  // One transaction: AuthUserSelectAll's refusals for a withdrawal, then the role's links
  // of these users removed; an empty list removes none. Returns the role.
  Result<dto::system::RoleDetailResponse> AuthUserDelete(int64_t roleId, const std::vector<int64_t>& userIds,
                                                         int64_t operatorId) const;

  // The role ids of all the user's links, whatever the roles' status; empty on a failed read.
  std::vector<int64_t> GetRoleIdsByUserId(int64_t userId) const;

  // The enabled roles the user holds, in role order; empty on a failed read.
  std::vector<dto::system::RoleListResponse> GetRoleListByUserId(int64_t userId) const;

  // ["admin"] for user 1, ["common"] for everyone else; reads nothing.
  static std::vector<std::string> GetRoleKeysByUserId(int64_t userId);

  // Links the menu named `menuName` (the lowest id of that name) to every role the user
  // holds that lacks it. Nothing happens when no menu has that name; each link is its own
  // statement and a failed one is skipped.
  void EnsureMenuPermission(int64_t userId, const std::string& menuName) const;

  dal::Database& DB;
};

// A service over the process-wide database.
RoleService NewRoleService();

// Inside a transaction: the role ids of all the user's links, whatever the roles' status;
// empty on a failed read.
std::vector<int64_t> RoleIdsHeld(dal::Conn& c, int64_t userId);

}  // namespace cv::service::system
