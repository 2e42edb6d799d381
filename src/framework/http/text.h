#pragma once
// Small text helpers for header and form parsing (ASCII only: header names and tokens).
#include <algorithm>
#include <string>
#include <string_view>

#include "framework/trim_space.h"

namespace cv::http {

// `s` without leading and trailing blanks and tabs, the white space around header values.
inline std::string_view TrimBlanks(std::string_view s) { return TrimSpace(s, " \t"); }

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `s` with A-Z turned into a-z.
inline std::string AsciiLower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) { return AsciiLower(c); });
  return out;
}

// Whether `a` and `b` are equal when A-Z and a-z count as the same.
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace cv::http
