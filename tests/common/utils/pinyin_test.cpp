#include "common/utils/pinyin.h"

#include <gtest/gtest.h>

namespace cv::utils {

TEST(PinyinTest, GivesUpperCaseInitials) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"华为 Mate60 手机", "HWMATE60SJ"},
      {"ABC-12", "ABC12"},
      {"合同管理", "HTGL"},
      {"一", "Y"},     // U+4E00, first of the table
      {"龥", "Y"},     // U+9FA5, last of the table
      {"呣嗯", "MN"},  // readings "ḿ" and "ń": the tone mark goes
      {"阿姨", "AY"},  // first reading "ā"
      {"重庆", "ZQ"},  // one reading per character: the first
      {"", ""},
      {" \t\n　", ""},           // the ideographic space too
      {"ＡＢＣ１２", ""},        // full-width forms add nothing
      {"α, ß; é!", ""},          // other scripts and punctuation
      {"\xE3\x90\x80", ""},      // U+3400, a Han character outside the range
      {"\xF0\xA0\x80\x80", ""},  // U+20000, likewise
  };
  for (const Case& c : cases) EXPECT_EQ(GetPinyinInitials(c.in), c.out) << c.in;
}

TEST(PinyinTest, SkipsMalformedBytesAndKeepsTheRest) {
  EXPECT_EQ(GetPinyinInitials("a\xFF"
                              "b\xE5\x8D"
                              "c"),
            "ABC");                                   // stray byte, cut-short sequence
  EXPECT_EQ(GetPinyinInitials("\xC0\xB1x"), "X");     // overlong "1" is not a digit
  EXPECT_EQ(GetPinyinInitials("\xE5\x8D\x8E"), "H");  // the same bytes well-formed: 华
}

}  // namespace cv::utils
