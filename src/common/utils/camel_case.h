#pragma once
// Column keys to member names: "start_date" gives "StartDate".
#include <string>
#include <string_view>

namespace cv::utils {

// Splits `s` at "_", drops empty pieces, upper-cases the first byte of each piece (ASCII
// only, the rest unchanged) and joins them: "htbh" gives "Htbh", "_" gives "".
std::string toCamelCase(std::string_view s);

}  // namespace cv::utils
