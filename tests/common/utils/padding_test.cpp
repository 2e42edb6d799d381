/*
 * Checks that Padl returns exactly the asked width, cutting leading bytes when the text is too
 * long, and an empty text for a width of zero or less.
 */
#include "common/utils/padding.h"

#include <gtest/gtest.h>

namespace cv::utils {

TEST(PadlTest, FillsOnTheLeftAndKeepsTheRightmostBytes) {
  struct Case {
    const char* in;
    int width;
    const char* out;
  };
  const Case cases[] = {
      {"7", 4, "0007"}, {"1234", 4, "1234"}, {"12345", 4, "2345"}, {"10000", 4, "0000"},
      {"", 3, "000"},   {"5", 1, "5"},       {"42", 0, ""},        {"42", -3, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Padl(c.in, c.width, '0'), c.out) << c.in << " " << c.width;
}

}  // namespace cv::utils
