/*
 * Maps the two ids of a role assignment; neither entry carries the key flag.
 */
#include "app/model/system/sys_user_role.h"

namespace cv::model::system {

const dal::Fields<SysUserRole>& SysUserRole::fields() {
  using R = SysUserRole;
  static const dal::Fields<R> f{{"user_id", "userId", &R::UserId}, {"role_id", "roleId", &R::RoleId}};
  return f;
}

}  // namespace cv::model::system
