#pragma once
// The calendar day of a stored date or time text.
#include <string>
#include <string_view>

namespace cv::dal {

// The day of `column`: its first ten characters, so that a time and an offset stored with
// it never shift it. The indexes on a day are built on this very text, and SQLite uses one
// only when a query writes the expression alike.
inline std::string DayOf(std::string_view column) { return "substr(" + std::string(column) + ", 1, 10)"; }

}  // namespace cv::dal
