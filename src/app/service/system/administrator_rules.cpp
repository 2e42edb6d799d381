/*
 * These checks only compare the ids they are given with the administrator's user and role ids and
 * read no database. The caller therefore supplies the operator, the target and, for a relink, the
 * role lists on both sides of the change, and has to ask before it writes.
 */
#include "app/service/system/administrator_rules.h"

#include <algorithm>

#include "app/security/administrator.h"

namespace cv::service::system {

using security::kAdministratorRoleId;
using security::kAdministratorUserId;

static bool Holds(const std::vector<int64_t>& roleIds) {
  return std::find(roleIds.begin(), roleIds.end(), kAdministratorRoleId) != roleIds.end();
}

Status MayChangeUser(int64_t operatorId, int64_t userId) {
  if (userId == kAdministratorUserId && operatorId != kAdministratorUserId)
    return Status::Error("只有超级管理员本人可以修改超级管理员的账号！");
  return Status::Ok();
}

Status MaySetPasswordOf(int64_t operatorId, int64_t userId) {
  if (userId == kAdministratorUserId && operatorId != kAdministratorUserId)
    return Status::Error("只有超级管理员本人可以重置超级管理员的密码！");
  return Status::Ok();
}

Status MaySetStatus(int64_t operatorId, int64_t userId, const std::string& status) {
  // Enabling passes before any id is looked at, so the refusals below concern other statuses only.
  if (status == "0") return Status::Ok();
  // Tested ahead of the operator's own id, so user 1 acting on itself gets this message.
  if (userId == kAdministratorUserId) return Status::Error("超级管理员账号不能停用！");
  if (userId == operatorId) return Status::Error("不能停用当前登录的账号！");
  return Status::Ok();
}

Status MayChangeRole(int64_t operatorId, int64_t roleId) {
  if (roleId == kAdministratorRoleId && operatorId != kAdministratorUserId)
    return Status::Error("只有超级管理员可以修改超级管理员角色！");
  return Status::Ok();
}

Status MayDeleteRoles(const std::vector<int64_t>& roleIds) {
  // One match refuses the whole list; an empty list passes.
  if (Holds(roleIds)) return Status::Error("超级管理员角色不能删除！");
  return Status::Ok();
}

Status MayRelinkRoles(int64_t operatorId, const std::vector<int64_t>& before, const std::vector<int64_t>& after) {
  // Relinks that leave role 1 as it was are open to everyone: {1, 2} to {1, 3} passes, {2} to {1,
  // 2} goes on to the refusals.
  if (operatorId == kAdministratorUserId || Holds(before) == Holds(after)) return Status::Ok();
  if (Holds(after)) return Status::Error("只有超级管理员可以分配超级管理员角色");
  return Status::Error("只有超级管理员可以取消超级管理员角色");
}

}  // namespace cv::service::system
