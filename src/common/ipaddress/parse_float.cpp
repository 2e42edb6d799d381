#include "common/ipaddress/parse_float.h"

#include <charconv>
#include <cmath>

#include "framework/trim_space.h"

namespace cv::ipaddress {

double parseFloat(std::string_view s) {
  s = TrimSpace(s, " \t\r\n");
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  // from_chars would also read "inf" and "nan": only digits or a point may start here.
  size_t digitAt = !s.empty() && s.front() == '-' ? 1 : 0;
  if (digitAt >= s.size() || !((s[digitAt] >= '0' && s[digitAt] <= '9') || s[digitAt] == '.')) return 0;
  double value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  if (error != std::errc() || !std::isfinite(value)) return 0;
  return value;
}

}  // namespace cv::ipaddress
