#pragma once
// What an operator may do to the administrator's account and role, to their own account, and
// to the role links of a user. Each check answers ok when allowed, else the refusal shown.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/result.h"

namespace cv::service::system {

// Only user 1 changes user 1's account: "只有超级管理员本人可以修改超级管理员的账号！".
Status MayChangeUser(int64_t operatorId, int64_t userId);

// Only user 1 sets user 1's password: "只有超级管理员本人可以重置超级管理员的密码！".
Status MaySetPasswordOf(int64_t operatorId, int64_t userId);

// User 1 and the operator stay enabled: any status but "0" on user 1 is refused with
// "超级管理员账号不能停用！", on the operator with "不能停用当前登录的账号！".
Status MaySetStatus(int64_t operatorId, int64_t userId, const std::string& status);

// Only user 1 changes role 1 (fields, menus, status): "只有超级管理员可以修改超级管理员角色！".
Status MayChangeRole(int64_t operatorId, int64_t roleId);

// Role 1 is never deleted: "超级管理员角色不能删除！".
Status MayDeleteRoles(const std::vector<int64_t>& roleIds);

// Only user 1 grants role 1 or withdraws it, on the user side and the role side alike:
// `before` are the role ids the user holds, `after` those it will hold. A grant is refused
// with "只有超级管理员可以分配超级管理员角色", a withdrawal with "只有超级管理员可以取消超级管理员角色".
Status MayRelinkRoles(int64_t operatorId, const std::vector<int64_t>& before, const std::vector<int64_t>& after);

}  // namespace cv::service::system
