#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::dto::system {

// One role as the role list and a user's role list answer it.
struct RoleListResponse {
  int64_t RoleId = 0;
  std::string RoleName;
  int64_t RoleSort = 0;
  bool MenuCheckStrictly = false;
  std::string Status;
  std::string Remark;
  datetime::Datetime CreateTime;
  bool Flag = false;  // not a column: the user pages mark the roles a user holds

  static constexpr const char* kTable = "sys_role";
  static const dal::Fields<RoleListResponse>& fields();
};

}  // namespace cv::dto::system
