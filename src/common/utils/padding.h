#pragma once
// Left padding of the proposed record numbers.
#include <string>
#include <string_view>

namespace cv::utils {

// `s` left-filled with `c` to `n` bytes; longer text keeps its rightmost `n` bytes, so a
// sequence that reaches "10000" at width 4 wraps to "0000". Empty text gives `n` copies
// of `c`; a negative `n` counts as 0.
std::string Padl(std::string_view s, int n, char c);

}  // namespace cv::utils
