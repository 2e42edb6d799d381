/*
 * Checks maskSensitiveValue, which chooses a mask by the length in characters and by whether the
 * text is a number, and the digit tests beside it. Two characters or fewer stay as they are.
 */
#include "common/utils/mask_sensitive_value.h"

#include <gtest/gtest.h>

namespace cv::utils {

TEST(MaskSensitiveValueTest, MasksByLengthAndKind) {
  // The number masks keep three characters in front and two behind. Eleven digits get four stars,
  // giving 3+4+2, while 15 and 18 keep their length, as in 3+10+2.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"ab", "ab"},
      {"张三", "张三"},
      {"王小明", "王***明"},
      {"abcdef", "a***f"},
      {"12345", "1***5"},
      {"13812345678", "138****78"},                  // 11 digits: 9 characters
      {"1381234567", "1***7"},                       // 10 digits
      {"1381234567a", "1***a"},                      // 11, not all digits
      {"11010519491231002X", "110*************2X"},  // 18, same length
      {"11010519491231002x", "110*************2x"},
      {"110105194912310", "110**********10"},  // 15
      {"abcdefghijklmno", "a***o"},            // 15, not a number
      {"１２３４５６７８９０１", "１***１"},   // full-width digits are not ASCII
      {"欧阳娜娜", "欧***娜"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(maskSensitiveValue(in), out) << in;
}

TEST(MaskSensitiveValueTest, DigitTests) {
  EXPECT_TRUE(isAllDigits("0123"));
  EXPECT_FALSE(isAllDigits(""));
  EXPECT_FALSE(isAllDigits("12X"));
  EXPECT_TRUE(isAllDigitsOrX("12X"));
  // A lone "x" passes, so this test says nothing about where the X stands.
  EXPECT_TRUE(isAllDigitsOrX("x"));
  EXPECT_FALSE(isAllDigitsOrX(""));
  EXPECT_FALSE(isAllDigitsOrX("12Y"));
}

}  // namespace cv::utils
