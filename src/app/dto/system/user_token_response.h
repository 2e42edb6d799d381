#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::dto::system {

// The user row the login reads, completed with where the login came from. The password
// hash is read for the check and never written to JSON.
struct UserTokenResponse {
  int64_t UserId = 0;  // 0 when no user was found
  std::string UserName;
  std::string NickName;
  std::string Password;
  std::string Status;  // "0" normal, "1" disabled
  std::string Ipaddr;
  std::string Os;
  std::string Browser;

  static const dal::Fields<UserTokenResponse>& fields();
};

}  // namespace cv::dto::system
