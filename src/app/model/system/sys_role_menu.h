#pragma once
#include <cstdint>

#include "framework/dal/record.h"

namespace cv::model::system {

// One menu granted to a role; rows are inserted and deleted whole.
struct SysRoleMenu {
  int64_t RoleId = 0;
  int64_t MenuId = 0;

  static constexpr const char* kTable = "sys_role_menu";
  static const dal::Fields<SysRoleMenu>& fields();
};

}  // namespace cv::model::system
