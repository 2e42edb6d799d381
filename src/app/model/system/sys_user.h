#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::system {

// One user account; user 1 is the super administrator.
// The password hash is stored but never written to JSON.
struct SysUser {
  int64_t UserId = 0;
  std::string UserName;
  std::string NickName;
  std::string Email;
  std::string Phonenumber;
  std::string Sex;  // "0" male, "1" female
  std::string Avatar;
  std::string Password;
  datetime::Datetime LoginDate;
  std::string Status;  // "0" normal, "1" disabled
  std::string CreateBy;
  datetime::Datetime CreateTime;
  std::string UpdateBy;
  datetime::Datetime UpdateTime;
  std::string Remark;

  static constexpr const char* kTable = "sys_user";
  static const dal::Fields<SysUser>& fields();
};

}  // namespace cv::model::system
