#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::system {

// One role; role 1 is the administrator role.
struct SysRole {
  int64_t RoleId = 0;
  std::string RoleName;
  int64_t RoleSort = 0;
  int64_t MenuCheckStrictly = 1;  // 1: the role editor links parent and child menus
  std::string Status;
  std::string CreateBy;
  datetime::Datetime CreateTime;
  std::string UpdateBy;
  datetime::Datetime UpdateTime;
  std::string Remark;

  static constexpr const char* kTable = "sys_role";
  static const dal::Fields<SysRole>& fields();
};

}  // namespace cv::model::system
