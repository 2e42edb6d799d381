/*
 * Fills or cuts on the left, counting bytes: at width 4 with '0', "7" gives "0007" and "12345"
 * gives "2345".
 */
#include "common/utils/padding.h"

#include <algorithm>

namespace cv::utils {

std::string Padl(std::string_view s, int n, char c) {
  size_t width = size_t(std::max(n, 0));
  if (s.size() >= width) return std::string(s.substr(s.size() - width));
  return std::string(width - s.size(), c) + std::string(s);
}

}  // namespace cv::utils
