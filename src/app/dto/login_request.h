#pragma once
#include <string>

#include "framework/dal/record.h"

namespace cv::dto {

// The login body. Password is the plain password: read it, never write this record out.
// Code and Uuid are accepted and not used.
struct LoginRequest {
  std::string Username;
  std::string Password;
  std::string Code;
  std::string Uuid;

  static const dal::Fields<LoginRequest>& fields();
};

}  // namespace cv::dto
