/*
 * Feeds ParsePathIds a table of comma-separated texts and compares the ids it keeps, in their
 * order.
 */
#include "app/controller/path_id.h"

#include <gtest/gtest.h>

namespace cv::controller {
namespace {

TEST(PathIdTest, AnIdListKeepsThePiecesThatAreWholeNumbers) {
  struct Case {
    std::string text;
    std::vector<int64_t> ids;
  };
  // Nothing is trimmed, so the blank in "1, 2" drops the 2, and a number one past the int64
  // maximum is dropped too.
  for (const auto& c : std::vector<Case>{{"", {}},
                                         {"7", {7}},
                                         {"1,2,3", {1, 2, 3}},
                                         {"1, 2,x,,-4,", {1, -4}},
                                         {" 5", {}},
                                         {"9223372036854775807,9223372036854775808", {9223372036854775807}}}) {
    EXPECT_EQ(ParsePathIds(c.text), c.ids) << c.text;
  }
}

}  // namespace
}  // namespace cv::controller
