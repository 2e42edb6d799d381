#pragma once
// Pinyin initials: the search codes of the name lists ("华为 Mate60 手机" gives "HWMATE60SJ").
#include <string>
#include <string_view>

namespace cv::utils {

// The upper-case initials of `s`: for each Han character U+4E00..U+9FA5 the first letter
// of its first Mandarin reading (nothing when it has none), ASCII letters upper-cased,
// ASCII digits as they are; everything else (blanks, punctuation, full-width forms,
// other scripts, malformed UTF-8) adds nothing. Blank text gives "".
std::string GetPinyinInitials(std::string_view s);

}  // namespace cv::utils
