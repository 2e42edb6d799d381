#pragma once
#include <string_view>

namespace cv::ipaddress {

// The decimal number at the start of `s` (blanks before it and a sign allowed, anything
// after it ignored: "22.5,x" gives 22.5); 0 when none can be read.
double parseFloat(std::string_view s);

}  // namespace cv::ipaddress
