/*
 * Checks Contains and Filter on small vectors, empty ones included. Filter returns a new vector of
 * the elements its predicate accepts.
 */
#include "common/utils/slices.h"

#include <gtest/gtest.h>

#include <string>

namespace cv::utils {

TEST(SlicesTest, ContainsComparesByEquality) {
  std::vector<int64_t> ids = {3, 1, 2};
  // The sought value may differ in type from the elements: an int here, a string literal against
  // std::string below.
  EXPECT_TRUE(Contains(ids, 1));
  EXPECT_FALSE(Contains(ids, 4));
  EXPECT_FALSE(Contains(std::vector<std::string>{}, "a"));
  EXPECT_TRUE(Contains(std::vector<std::string>{"admin", "common"}, "common"));
}

TEST(SlicesTest, FilterKeepsOrderAndLeavesTheInput) {
  const std::vector<int> numbers = {5, 2, 8, 1, 6};
  EXPECT_EQ(Filter(numbers, [](int n) { return n > 4; }), (std::vector<int>{5, 8, 6}));
  EXPECT_EQ(numbers, (std::vector<int>{5, 2, 8, 1, 6}));
  EXPECT_TRUE(Filter(std::vector<int>{}, [](int) { return true; }).empty());
  EXPECT_TRUE(Filter(numbers, [](int) { return false; }).empty());
}

}  // namespace cv::utils
