/*
 * Checks that a kept fact is found only under the exact stamp and key it was kept with, and that a
 * new stamp or a full store lets the earlier facts go. The last test covers the text key built
 * from a statement and its arguments, which has to differ wherever the arguments differ in kind or
 * in split.
 */
#include "framework/dal/kept_facts.h"

#include <gtest/gtest.h>

namespace cv::dal {
namespace {

TEST(KeptFactsTest, AFactIsFoundOnlyUnderItsOwnStampAndKey) {
  KeptFacts<std::string, int> kept(2);
  const DataStamp read{1, 5, 7};
  kept.Keep(read, "a", std::make_shared<int>(1));
  ASSERT_NE(kept.Find(read, "a"), nullptr);
  EXPECT_EQ(*kept.Find(read, "a"), 1);
  EXPECT_EQ(kept.Find(read, "b"), nullptr);
  // Each of these stamps differs from `read` in one field only, so a comparison that skipped a
  // field would fail here.
  for (DataStamp later : {DataStamp{2, 5, 7}, DataStamp{1, 6, 7}, DataStamp{1, 5, 8}})
    EXPECT_EQ(kept.Find(later, "a"), nullptr);
  // a fact of another stamp lets the older ones go
  kept.Keep(DataStamp{1, 6, 7}, "b", std::make_shared<int>(2));
  EXPECT_EQ(kept.Find(read, "a"), nullptr);
  // nothing is kept without a stamp
  kept.Keep(DataStamp{}, "c", std::make_shared<int>(3));
  EXPECT_EQ(kept.Find(DataStamp{}, "c"), nullptr);
}

TEST(KeptFactsTest, OneMoreThanTheCapacityStartsAfresh) {
  KeptFacts<int, int> kept(2);
  const DataStamp stamp{1, 0, 0};
  // With room for two, keeping 3 empties the store first: 2 goes as well, not just the oldest.
  for (int key : {1, 2, 3}) kept.Keep(stamp, key, std::make_shared<int>(key));
  EXPECT_EQ(kept.Find(stamp, 1), nullptr);
  EXPECT_EQ(kept.Find(stamp, 2), nullptr);
  ASSERT_NE(kept.Find(stamp, 3), nullptr);
}

TEST(KeptFactsTest, StatementKeysTellValuesOfEveryKindApart) {
  auto key = [](std::string_view sql, const std::vector<Value>& args) {
    std::string out;
    AppendStatementKey(out, sql, args);
    return out;
  };
  EXPECT_EQ(key("SELECT ?", {int64_t(1)}), key("SELECT ?", {int64_t(1)}));
  EXPECT_NE(key("SELECT ?", {int64_t(1)}), key("SELECT ?", {std::string("1")}));
  EXPECT_NE(key("SELECT ?", {int64_t(1)}), key("SELECT ?", {1.0}));
  // Both lists join to "ab", so the key has to show where one value ends.
  EXPECT_NE(key("SELECT ?, ?", {std::string("a"), std::string("b")}),
            key("SELECT ?, ?", {std::string("ab"), std::string("")}));
  EXPECT_NE(key("SELECT ?", {Value()}), key("SELECT ?", {std::string("")}));
}

}  // namespace
}  // namespace cv::dal
