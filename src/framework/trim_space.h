#pragma once
// Blanks around texts.
#include <string_view>

namespace cv {

// ASCII white space: blank, tab, line breaks, \v, \f.
constexpr std::string_view kAsciiSpace = " \t\r\n\v\f";

// `s` without the leading and trailing characters of `blanks`.
inline std::string_view TrimSpace(std::string_view s, std::string_view blanks = kAsciiSpace) {
  auto first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

}  // namespace cv
