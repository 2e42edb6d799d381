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
class Database;
}

namespace cv::service::system {

class RoleService {
 public:
  explicit RoleService(dal::Database& db) : DB(db) {}

  // The roles under the request's filters, by role_sort then role_id, selected as
  // FindList says; paged only when `page`.
  Result<ListPage<dto::system::RoleListResponse>> GetRoleList(const dto::system::RoleListRequest& request, bool page) const;

  // Every role, disabled ones too, by role_sort then role_id; none when the read fails.
  std::vector<dto::system::RoleListResponse> GetAllRoles() const;

  // The role of that id; role id 0 when there is none. A failed read is its error.
  Result<dto::system::RoleDetailResponse> GetRoleByRoleId(int64_t roleId) const;

  // The first of `roleIds` that the user holds (whatever its status), so that an operator
  // does not delete or disable their own role; role id 0 when none, and always for user 1.
  Result<dto::system::RoleDetailResponse> FirstRoleHeldBy(int64_t userId, const std::vector<int64_t>& roleIds) const;

  // The role of exactly that name with the highest id; role id 0 when there is none.
  dto::system::RoleDetailResponse GetRoleByRoleName(const std::string& roleName) const;

  // Ok when no role other than `roleId` (0 for a new role) has exactly that name; else
  // "新增角色<name>失败，该角色名称已经存在！", for an existing role "修改成角色 <name> 失败，该角色名已经存在！".
  Status MayTakeRoleName(const std::string& roleName, int64_t roleId) const;

  // The names of the enabled roles the user holds, in role order.
  std::vector<std::string> GetRoleNamesByUserId(int64_t userId) const;

  // One transaction: the role row (empty status "0"), then one menu link per id as given.
  Status CreateRole(const dto::system::SaveRole& role, const std::vector<int64_t>& menuIds) const;

  // One transaction: the set fields of the role (see SaveRole), then, when `menuIds` is
  // given, the role's menu links replaced by them. Nothing at all is written when no field
  // is set. An id that matches no role changes no row.
  Status UpdateRole(const dto::system::SaveRole& role, const std::optional<std::vector<int64_t>>& menuIds) const;

  // One transaction: the roles, their menu links and their user links.
  Status DeleteRole(const std::vector<int64_t>& roleIds) const;

  // One transaction: one user link per id, as given (existing pairs are not checked).
  Status AuthUserSelectAll(int64_t roleId, const std::vector<int64_t>& userIds) const;

  // One transaction: the role's links of these users removed; an empty list removes none.
  Status AuthUserDelete(int64_t roleId, const std::vector<int64_t>& userIds) const;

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

}  // namespace cv::service::system

namespace cv::service::system {

// The word the operation log gives a status change: "启用" for "0", "停用" for "1",
// "未知状态(<status>)" otherwise.
std::string StatusChangeWord(const std::string& status);

// The word of a status in the exports: "正常" for "0", "停用" for "1", "未知" otherwise.
std::string StatusName(const std::string& status);

// The names of an operation-log title, joined by ", ".
std::string JoinNames(const std::vector<std::string>& names);

}  // namespace cv::service::system
