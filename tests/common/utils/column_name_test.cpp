/*
 * Checks the conversion of column numbers, counted from 1, into spreadsheet letters.
 */
#include "common/utils/column_name.h"

#include <gtest/gtest.h>

namespace cv::utils {

// No letter stands for zero: 703 = 1*676 + 1*26 + 1 gives AAA.
TEST(ColumnNameTest, BijectiveBase26Letters) {
  const std::pair<int, const char*> cases[] = {
      {1, "A"},    {26, "Z"},    {27, "AA"},     {52, "AZ"}, {53, "BA"},
      {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}, {0, ""},    {-1, ""},
  };
  for (const auto& [n, letters] : cases) EXPECT_EQ(getColumnName(n), letters) << n;
}

}  // namespace cv::utils
