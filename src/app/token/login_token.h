#pragma once
// Login tokens: the only credential a request carries.
#include <string>
#include <string_view>

#include "framework/result.h"

namespace cv::token {

// 32 bytes from the kernel's secure random source as 64 lower-case hex characters; an
// error only when that source cannot be read.
Result<std::string> NewLoginToken();

// Whether the two texts are equal, in time that depends only on their lengths.
bool SameToken(std::string_view a, std::string_view b);

}  // namespace cv::token
