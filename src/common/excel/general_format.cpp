/*
 * Writes a number without a format of its own. Whole numbers below 1e15 in magnitude are printed
 * directly as integers; the rest go through DecimalDigits and come out in plain or scientific
 * notation, depending on the exponent and the number of decimals.
 */
#include "common/excel/general_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "common/excel/decimal_digits.h"

namespace cv::excel {

std::string FormatGeneral(double value) {
  if (!std::isfinite(value)) return "#NUM!";
  // Most cells hold whole numbers; they need no digit work.
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    char buffer[24];
    // In this range the conversion is exact, and negative zero prints as "0".
    auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value)).ptr;
    return std::string(buffer, end);
  }
  DecimalDigits d = DecimalDigits::Of(value);
  std::string out = d.negative ? "-" : "";
  int exponent = d.point - 1;  // of the first significant digit
  int places = static_cast<int>(d.digits.size()) - d.point;
  // 0.00001234 has exponent -5 and 8 places, so it is written out; 1.5e20 has exponent 20 and
  // turns scientific.
  if (exponent < 16 && exponent >= -7 && places <= 15) {
    std::string integer = d.IntegerPart();
    out += integer.empty() ? "0" : integer;
    if (places > 0) out += "." + d.FractionPart(places);
    return out;
  }
  // Zero was handled as a whole number above, so there is a first digit.
  out += d.digits[0];
  if (d.digits.size() > 1) out += "." + d.digits.substr(1);
  out += exponent < 0 ? "E-" : "E+";
  int magnitude = std::abs(exponent);
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
  return out;
}

}  // namespace cv::excel
