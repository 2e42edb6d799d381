#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::dto::system {

// One row of the user lists.
struct UserListResponse {
  int64_t UserId = 0;
  std::string UserName;
  std::string NickName;
  std::string Email;
  std::string Phonenumber;
  std::string Sex;
  datetime::Datetime LoginDate;
  std::string Status;
  std::string Remark;
  datetime::Datetime CreateTime;

  static constexpr const char* kTable = "sys_user";
  static const dal::Fields<UserListResponse>& fields();
};

// One row of the user workbook and of its import template; every cell is text.
struct UserExportResponse {
  int64_t UserId = 0;  // no column
  std::string UserName;
  std::string NickName;
  std::string Sex;
  std::string Phonenumber;
  std::string Email;
  std::string Status;
  std::string Remark;
  std::string LoginDate;
  std::string CreateTime;

  static const dal::Fields<UserExportResponse>& fields();
};

}  // namespace cv::dto::system
