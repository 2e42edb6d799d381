/*
 * Decodes the text one code point at a time and looks each up in a table of digit ranges; the
 * first malformed byte or non-digit ends the test.
 */
#include "common/utils/numeric.h"

#include <algorithm>
#include <iterator>

#include "common/utils/utf8.h"

namespace cv::utils {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

constexpr Range kDecimalDigits[] = {
#include "common/utils/unicode_digits.inc"
};

bool IsDecimalDigit(char32_t cp) {
  if (cp < 0x80) return cp >= '0' && cp <= '9';
  // Needs the ranges sorted and free of overlaps: this finds the first range starting above cp, so
  // the one before it is the sole candidate.
  auto after = std::upper_bound(std::begin(kDecimalDigits), std::end(kDecimalDigits), cp,
                                [](char32_t v, const Range& r) { return v < r.first; });
  return after != std::begin(kDecimalDigits) && cp <= std::prev(after)->last;
}

}  // namespace

bool IsNumeric(std::string_view s) {
  if (s.empty()) return false;
  size_t pos = 0;
  char32_t cp;
  while (pos < s.size()) {
    if (!NextCodePoint(s, pos, cp) || !IsDecimalDigit(cp)) return false;
  }
  return true;
}

}  // namespace cv::utils
