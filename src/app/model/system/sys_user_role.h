#pragma once
#include <cstdint>

#include "framework/dal/record.h"

namespace cv::model::system {

// One role held by a user; rows are inserted and deleted whole.
struct SysUserRole {
  int64_t UserId = 0;
  int64_t RoleId = 0;

  static constexpr const char* kTable = "sys_user_role";
  static const dal::Fields<SysUserRole>& fields();
};

}  // namespace cv::model::system
