#pragma once
// The digit test of the number proposers.
#include <string_view>

namespace cv::utils {

// True when `s` is non-empty and every code point is a Unicode decimal digit (general
// category Nd: ASCII 0-9, full-width ０-９, the digits of other scripts). Empty text and
// malformed UTF-8 give false.
bool IsNumeric(std::string_view s);

}  // namespace cv::utils
