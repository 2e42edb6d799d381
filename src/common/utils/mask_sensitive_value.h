#pragma once
// Masking of personal numbers and names in exported cells.
#include <string>
#include <string_view>

namespace cv::utils {

// True when s is non-empty and holds only ASCII digits.
bool isAllDigits(std::string_view s);
// True when s is non-empty and holds only ASCII digits, "X" and "x".
bool isAllDigitsOrX(std::string_view s);

// Counting characters (code points): under 3 unchanged; an 11-digit number keeps its first
// 3 and last 2 with "****" between (9 characters); a 15- or 18-character identity number
// keeps its first 3 and last 2 with asterisks between at the same length; anything else
// becomes its first character, "***" and its last character.
std::string maskSensitiveValue(std::string_view s);

}  // namespace cv::utils
