#pragma once
// Walking UTF-8 text one code point at a time.
#include <cstddef>
#include <string_view>

namespace cv::utils {

// Decodes the code point at `pos` into `cp` and moves `pos` past it. A byte that does not
// start a well-formed sequence (overlong, surrogate, beyond U+10FFFF, cut short) gives
// false and moves `pos` by one byte. `pos` must be below s.size().
bool NextCodePoint(std::string_view s, size_t& pos, char32_t& cp);

// The bytes of the longest start of `s` that holds at most `n` characters, counting, as the
// workbook writer does, every byte but continuation bytes as the start of one; s.size()
// when the whole text fits. Never cuts inside a character.
size_t BytesOfCharacters(std::string_view s, size_t n);

}  // namespace cv::utils
