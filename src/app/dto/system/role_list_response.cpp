/*
 * Maps role rows from their columns to JSON keys through one shared static table. The last
 * descriptor has a key but no column, so flag appears in the answer while its value has to be set
 * in code after the row is read.
 */
#include "app/dto/system/role_list_response.h"

namespace cv::dto::system {

const dal::Fields<RoleListResponse>& RoleListResponse::fields() {
  using R = RoleListResponse;
  static const dal::Fields<R> f{{"role_id", "roleId", &R::RoleId},
                                {"role_name", "roleName", &R::RoleName},
                                {"role_sort", "roleSort", &R::RoleSort},
                                {"menu_check_strictly", "menuCheckStrictly", &R::MenuCheckStrictly},
                                {"status", "status", &R::Status},
                                {"remark", "remark", &R::Remark},
                                {"create_time", "createTime", &R::CreateTime},
                                {"", "flag", &R::Flag}};
  return f;
}

}  // namespace cv::dto::system
