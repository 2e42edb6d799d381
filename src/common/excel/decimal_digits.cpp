/*
 * Holds a double as a string of decimal digits and the place of the point, so that rounding works
 * on the digits a user sees and not on the binary value. Of fills the struct, RoundTo changes it
 * in place, and IntegerPart and FractionPart read it out. Of and RoundTo both drop trailing zeros,
 * which IsZero relies on.
 */
#include "common/excel/decimal_digits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace cv::excel {
namespace {

void TrimTrailingZeros(DecimalDigits& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
}

}  // namespace

DecimalDigits DecimalDigits::Of(double value) {
  DecimalDigits d;
  d.negative = std::signbit(value) && value != 0;
  if (value == 0) return d;
  char buffer[64];
  // One digit before the point and 14 after it make 15: 2.675 gives digits "2675" and point 1.
  auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14).ptr;
  // "d.dddddddddddddde±xx"
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  std::size_t e = text.find('e');
  d.digits += text[0];
  for (std::size_t i = 2; i < e; ++i) d.digits += text[i];
  d.point = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
  TrimTrailingZeros(d);
  return d;
}

void DecimalDigits::RoundTo(int places) {
  int keep = point + places;  // digits that stay
  if (keep >= static_cast<int>(digits.size())) return;
  // The first digit lies more than one place beyond the cut, so nothing can round up. At keep 0 it
  // still can: 0.06 to one place becomes 0.1.
  if (keep < 0) {
    digits.clear();
    point = 0;
    return;
  }
  bool up = digits[static_cast<std::size_t>(keep)] >= '5';
  digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
      digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++digits[static_cast<std::size_t>(i)];
    } else {
      // All kept digits were nines: 9.99 to one place turns "99" into "00", then "100" with point
      // 2, which is 10.
      digits.insert(digits.begin(), '1');
      ++point;
    }
  }
  TrimTrailingZeros(*this);
}

std::string DecimalDigits::IntegerPart() const {
  if (point <= 0 || digits.empty()) return "";
  std::string out = digits.substr(0, static_cast<std::size_t>(point));
  out.resize(static_cast<std::size_t>(point), '0');
  return out;
}

std::string DecimalDigits::FractionPart(int places) const {
  std::string out;
  for (int i = 0; i < places; ++i) {
    // For 0.05 the point is -1, so the first place has index -1 and shows '0', and the second
    // shows '5'.
    int index = point + i;
    out += index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)] : '0';
  }
  return out;
}

}  // namespace cv::excel
