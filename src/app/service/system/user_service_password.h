#pragma once
// The one way a password becomes a stored hash.
#include <string>
#include <string_view>

#include "framework/result.h"

namespace cv::service::system {

// The bcrypt hash of `password`. An empty password is refused with "密码不能为空", one
// over 72 bytes (or holding a NUL byte) with "密码长度不能超过72个字节", and a failed
// hashing is an error too, so an empty hash is never handed on.
Result<std::string> HashNewPassword(std::string_view password);

}  // namespace cv::service::system
