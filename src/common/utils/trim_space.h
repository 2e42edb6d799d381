#pragma once
// Blanks around request texts.
#include <string_view>

namespace cv::utils {

// `s` without leading and trailing ASCII white space (blank, tab, line breaks, \v, \f).
inline std::string_view TrimSpace(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  auto first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

}  // namespace cv::utils
