/*
 * Describes the role edit form and the rows of the role workbook. The detail table ties columns to
 * JSON keys, whereas the export table has no columns, so its rows must be filled by code.
 */
#include "app/dto/system/role_responses.h"

namespace cv::dto::system {

const dal::Fields<RoleDetailResponse>& RoleDetailResponse::fields() {
  using R = RoleDetailResponse;
  static const dal::Fields<R> f{
      {"role_id", "roleId", &R::RoleId},       {"role_name", "roleName", &R::RoleName},
      {"role_sort", "roleSort", &R::RoleSort}, {"menu_check_strictly", "menuCheckStrictly", &R::MenuCheckStrictly},
      {"status", "status", &R::Status},        {"remark", "remark", &R::Remark}};
  return f;
}

const dal::Fields<RoleExportResponse>& RoleExportResponse::fields() {
  using R = RoleExportResponse;
  // The sixth value carries the sheet's heading and width, such as a width of 10 for the role id.
  // dal::kNone and {} are there to reach that position. Status and createTime are strings, so they
  // must be turned into display text beforehand.
  static const dal::Fields<R> f{{"", "roleId", &R::RoleId, dal::kNone, {}, "name=角色编号,width=10"},
                                {"", "roleName", &R::RoleName, dal::kNone, {}, "name=角色名称,width=15"},
                                {"", "roleSort", &R::RoleSort, dal::kNone, {}, "name=显示顺序,width=12"},
                                {"", "status", &R::Status, dal::kNone, {}, "name=角色状态,width=14"},
                                {"", "remark", &R::Remark, dal::kNone, {}, "name=备注信息,width=32"},
                                {"", "createTime", &R::CreateTime, dal::kNone, {}, "name=创建时间,width=22"}};
  return f;
}

}  // namespace cv::dto::system
