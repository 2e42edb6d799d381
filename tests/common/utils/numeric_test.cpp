/*
 * Checks that IsNumeric accepts a text of decimal digits, even from mixed scripts, and rejects
 * empty text, signs, other numeric characters and malformed UTF-8.
 */
#include "common/utils/numeric.h"

#include <gtest/gtest.h>

namespace cv::utils {

TEST(IsNumericTest, AcceptsDecimalDigitsOfAnyScript) {
  for (const char* text : {"0012", "7", "０１２", "٣٤", "१२३", "12０", "\xF0\x9D\x9F\x8E" /* U+1D7CE */}) {
    EXPECT_TRUE(IsNumeric(text)) << text;
  }
  for (const char* text :
       {"", "12a", " 12", "1.5", "-1", "+1", "一二", "Ⅻ", "½", "²", "a\xFF", "\xEF\xBC" /* cut-short ０ */}) {
    EXPECT_FALSE(IsNumeric(text)) << text;
  }
}

}  // namespace cv::utils
