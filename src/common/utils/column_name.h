#pragma once
// Workbook column letters.
#include <string>

namespace cv::utils {

// The letters of 1-based column n: 1 → "A", 26 → "Z", 27 → "AA", 703 → "AAA"; "" for n < 1.
std::string getColumnName(int n);

}  // namespace cv::utils
