#pragma once
// Walking UTF-8 text one code point at a time.
#include <cstddef>
#include <string_view>

namespace cv::utils {

// Decodes the code point at `pos` into `cp` and moves `pos` past it. A byte that does not
// start a well-formed sequence (overlong, surrogate, beyond U+10FFFF, cut short) gives
// false and moves `pos` by one byte. `pos` must be below s.size().
bool NextCodePoint(std::string_view s, size_t& pos, char32_t& cp);

}  // namespace cv::utils
