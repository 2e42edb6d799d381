/*
 * Indexes the text by the start of each character, then lets the character count and the kind of
 * characters choose how much of each end stays readable.
 */
#include "common/utils/mask_sensitive_value.h"

#include <vector>

#include "common/utils/utf8.h"

namespace cv::utils {

bool isAllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool isAllDigitsOrX(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if ((c < '0' || c > '9') && c != 'X' && c != 'x') return false;
  return true;
}

std::string maskSensitiveValue(std::string_view s) {
  // Byte offset of every character, plus the end; a stray byte counts as one character.
  std::vector<size_t> starts;
  for (size_t pos = 0; pos < s.size();) {
    starts.push_back(pos);
    char32_t cp;
    // The result can be ignored: pos moves on after a malformed byte too, so the loop ends.
    NextCodePoint(s, pos, cp);
  }
  const size_t n = starts.size();
  // With the end as an extra entry, head(n) and tail(0) are valid cuts as well.
  starts.push_back(s.size());
  auto head = [&](size_t count) { return std::string(s.substr(0, starts[count])); };
  auto tail = [&](size_t count) { return std::string(s.substr(starts[n - count])); };

  if (n < 3) return std::string(s);
  if (n == 11 && isAllDigits(s)) return head(3) + "****" + tail(2);
  // At n = 18 this gives 3 characters, 13 asterisks and 2 characters.
  if ((n == 15 || n == 18) && isAllDigitsOrX(s)) return head(3) + std::string(n - 5, '*') + tail(2);
  return head(1) + "***" + tail(1);
}

}  // namespace cv::utils
