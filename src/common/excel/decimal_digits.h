#pragma once
// A double as the decimal digits a spreadsheet program shows: 15 significant digits, so
// that 0.30000000000000004 is 0.3 and 2.675 rounds to 2.68 as the user expects.
#include <string>

namespace cv::excel {

struct DecimalDigits {
  // Magnitude = 0.digits × 10^point, i.e. the decimal point sits before digits[point]
  // (point may be negative or beyond the end). No trailing zeros; zero has no digits.
  std::string digits;
  int point = 0;
  bool negative = false;

  // The value's digits, rounded to 15 significant digits. value must be finite.
  static DecimalDigits Of(double value);

  bool IsZero() const { return digits.empty(); }
  // Rounds half away from zero to places digits after the point (may be negative).
  void RoundTo(int places);
  // Digits before the point, "" for a magnitude below 1.
  std::string IntegerPart() const;
  // Exactly places digits after the point, zero-filled.
  std::string FractionPart(int places) const;
};

}  // namespace cv::excel
