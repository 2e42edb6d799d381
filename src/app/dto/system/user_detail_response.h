#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/dto/system/role_list_response.h"
#include "framework/dal/record.h"

namespace cv::dto::system {

// One user with the details the pages show. The password hash is read but never written
// to JSON.
struct UserDetailResponse {
  int64_t UserId = 0;  // 0 when there is no such user
  std::string UserName;
  std::string NickName;
  std::string Email;
  std::string Phonenumber;
  std::string Sex;
  std::string Avatar;
  std::string Password;
  datetime::Datetime LoginDate;
  std::string Status;
  datetime::Datetime CreateTime;
  std::string Remark;
  bool Admin = false;  // not a column: true for user 1

  static const dal::Fields<UserDetailResponse>& fields();
};

// The logged-in user's details with the enabled roles the user holds.
struct AuthUserInfoResponse : UserDetailResponse {
  std::vector<RoleListResponse> Roles;
};

// The details' keys at the top level, plus "roles".
nlohmann::json ToJson(const AuthUserInfoResponse& info);

}  // namespace cv::dto::system
