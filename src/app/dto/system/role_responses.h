#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::dto::system {

// One role as its edit form shows it; role id 0 when there is no such role.
struct RoleDetailResponse {
  int64_t RoleId = 0;
  std::string RoleName;
  int64_t RoleSort = 0;
  bool MenuCheckStrictly = false;
  std::string Status;
  std::string Remark;

  static constexpr const char* kTable = "sys_role";
  static const dal::Fields<RoleDetailResponse>& fields();
};

// One row of the role workbook; every cell is text but the id and the sort.
struct RoleExportResponse {
  int64_t RoleId = 0;
  std::string RoleName;
  int64_t RoleSort = 0;
  std::string Status;  // "正常", "停用" or "未知"
  std::string Remark;
  std::string CreateTime;  // yyyy-mm-dd hh:mm:ss

  static const dal::Fields<RoleExportResponse>& fields();
};

}  // namespace cv::dto::system
