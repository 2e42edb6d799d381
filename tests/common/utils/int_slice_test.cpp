/*
 * Feeds separated integer texts to StringToIntSlice and checks the list or the error. One bad
 * piece fails the whole call, and the message starts with that piece as written, spaces included.
 * An empty text gives an empty list, but an empty piece beside a separator is an error.
 */
#include "common/utils/int_slice.h"

#include <gtest/gtest.h>

namespace cv::utils {

using Ints = std::vector<int64_t>;

TEST(StringToIntSliceTest, ReadsEveryPieceInOrder) {
  struct Case {
    const char* in;
    Ints out;
  };
  const Case cases[] = {
      {"", {}},
      {"3,1,2", {3, 1, 2}},
      {"7", {7}},
      {"-1,+2,0", {-1, 2, 0}},
      {"9223372036854775807,-9223372036854775808", {INT64_MAX, INT64_MIN}},
      {"007", {7}},
  };
  for (const Case& c : cases) {
    Result<Ints> r = StringToIntSlice(c.in, ",");
    ASSERT_TRUE(r.ok()) << c.in << ": " << r.error();
    EXPECT_EQ(*r, c.out) << c.in;
  }
  // The separator is matched as a whole, so no empty piece arises between the two semicolons.
  EXPECT_EQ(*StringToIntSlice("1;;2", ";;"), (Ints{1, 2}));
}

TEST(StringToIntSliceTest, FailsOnTheFirstBadPieceNamingIt) {
  struct Case {
    const char* in;
    const char* message;
  };
  // Format is judged before range: twenty nines followed by "x" count as malformed, not as too
  // large.
  const Case cases[] = {
      {"1,,2", "转换失败：无效的整数格式"},
      {"3, 1", " 1转换失败：无效的整数格式"},
      {"1,2,", "转换失败：无效的整数格式"},
      {"1,a,b", "a转换失败：无效的整数格式"},
      {"+-1", "+-1转换失败：无效的整数格式"},
      {"-", "-转换失败：无效的整数格式"},
      {"1.5", "1.5转换失败：无效的整数格式"},
      {"１", "１转换失败：无效的整数格式"},
      {"9223372036854775808", "9223372036854775808转换失败：数值超出范围"},
      {"1,-9223372036854775809", "-9223372036854775809转换失败：数值超出范围"},
      {"99999999999999999999x", "99999999999999999999x转换失败：无效的整数格式"},
  };
  for (const Case& c : cases) {
    Result<Ints> r = StringToIntSlice(c.in, ",");
    ASSERT_FALSE(r.ok()) << c.in;
    EXPECT_EQ(r.error(), c.message) << c.in;
  }
}

}  // namespace cv::utils
