/*
 * Maps a role to its table columns and JSON keys, flagging the key and the two automatic times.
 */
#include "app/model/system/sys_role.h"

namespace cv::model::system {

const dal::Fields<SysRole>& SysRole::fields() {
  using R = SysRole;
  // status has its "0" here, but menu_check_strictly gets its 1 from the struct, so a new role's
  // starting values have to be looked up in both places.
  static const dal::Fields<R> f{{"role_id", "roleId", &R::RoleId, dal::kKey},
                                {"role_name", "roleName", &R::RoleName},
                                {"role_sort", "roleSort", &R::RoleSort},
                                {"menu_check_strictly", "menuCheckStrictly", &R::MenuCheckStrictly},
                                {"status", "status", &R::Status, dal::kNone, "0"},
                                {"create_by", "createBy", &R::CreateBy},
                                {"create_time", "createTime", &R::CreateTime, dal::kAutoCreateTime},
                                {"update_by", "updateBy", &R::UpdateBy},
                                {"update_time", "", &R::UpdateTime, dal::kAutoUpdateTime},
                                {"remark", "remark", &R::Remark}};
  return f;
}

}  // namespace cv::model::system
