#pragma once
// The operator name written into operation-log rows.
#include <string>
#include <string_view>

namespace cv::utils {

// The name stored as a row's operator: the logged-in user's name, as it is.
std::string GetOperLogInfo(std::string_view name);

}  // namespace cv::utils
