/*
 * Builds the code in one pass: ASCII letters and digits are recognised by range, Han characters
 * index a table of letters directly, and the rest is dropped.
 */
#include "common/utils/pinyin.h"

#include "common/utils/utf8.h"

namespace cv::utils {
namespace {

constexpr char32_t kFirstHan = 0x4E00;
constexpr char32_t kLastHan = 0x9FA5;

// One letter per code point from U+4E00; a blank where Unihan has no reading.
constexpr std::string_view kInitials =
#include "common/utils/pinyin_table.inc"
    ;
// The lookup is by offset from the first character, so the table must hold exactly 0x9FA5 - 0x4E00
// + 1 = 20902 letters to stay in bounds.
static_assert(kInitials.size() == kLastHan - kFirstHan + 1);

}  // namespace

std::string GetPinyinInitials(std::string_view s) {
  std::string out;
  size_t pos = 0;
  char32_t cp;
  while (pos < s.size()) {
    // pos is already past the bad byte, so the loop still advances.
    if (!NextCodePoint(s, pos, cp)) continue;
    if (cp >= 'a' && cp <= 'z') {
      out.push_back(char(cp - 'a' + 'A'));
    } else if ((cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9')) {
      out.push_back(char(cp));
    } else if (cp >= kFirstHan && cp <= kLastHan) {
      char letter = kInitials[cp - kFirstHan];
      if (letter != ' ') out.push_back(letter);
    }
  }
  return out;
}

}  // namespace cv::utils
