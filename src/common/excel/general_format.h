#pragma once
// The "General" number format.
#include <string>

namespace cv::excel {

// value as General shows it: up to 15 significant digits, no trailing zeros and no ".0"
// on integers, scientific (1.5E+20, 1E-10) only for very large or very small magnitudes,
// so that codes of 12 to 15 digits keep every digit.
std::string FormatGeneral(double value);

}  // namespace cv::excel
