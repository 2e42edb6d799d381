#pragma once
// The SQL of amount sums, which stay exact however many REAL amounts they add.
#include <string>
#include <string_view>

namespace cv::dal {

// An amount in whole cents. The index on the paid amounts is built on this very text, and
// SQLite reads the cents from it only when a query writes the expression alike.
inline std::string CentsOf(std::string_view column) {
  return "CAST(ROUND(" + std::string(column) + " * 100) AS INTEGER)";
}

// The cents of `column` summed as integers, 0 over no rows: each amount is rounded to cents
// before it is added, so no floating error builds up (read back with Decimal::FromCents).
inline std::string CentsSum(std::string_view column) { return "COALESCE(SUM(" + CentsOf(column) + "), 0)"; }

// The floating sum of `column`, 0 over no rows; what is shown of it goes through TwoPlaces.
inline std::string SumOrZero(std::string_view column) { return "COALESCE(SUM(" + std::string(column) + "), 0)"; }

// `amount` rounded to two places, once, after the adding: amounts stored with more places
// keep them until then, which CentsSum's rounding of each amount does not.
inline std::string TwoPlaces(std::string_view amount) { return "ROUND(" + std::string(amount) + ", 2)"; }

}  // namespace cv::dal
