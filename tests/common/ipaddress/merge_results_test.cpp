/*
 * Checks how several lookup answers for one address are reduced to a single one. The cases look
 * only at the Source of the result, so the letters a, b and c act as tags that show which answer
 * was kept.
 */
#include "common/ipaddress/merge_results.h"

#include <gtest/gtest.h>

namespace cv::ipaddress {
namespace {

IPLocationData Answer(std::string city, std::string source) {
  IPLocationData d;
  d.City = std::move(city);
  d.Source = std::move(source);
  return d;
}

// In "majority", " Tokyo " counts with "Tokyo" once the surrounding whitespace is ignored: two
// against one for Osaka, and the first of the pair, a, is kept.
TEST(MergeResultsTest, TheBiggestCityGroupWinsWithItsFirstAnswer) {
  struct Case {
    const char* name;
    std::vector<IPLocationData> answers;
    std::optional<std::string> source;
  } cases[] = {
      {"none", {}, std::nullopt},
      {"one", {Answer("", "a")}, "a"},
      {"majority", {Answer("Tokyo", "a"), Answer("Osaka", "b"), Answer(" Tokyo ", "c")}, "a"},
      {"majority later", {Answer("Osaka", "a"), Answer("Tokyo", "b"), Answer("Tokyo\n", "c")}, "b"},
      {"empty cities do not count", {Answer("", "a"), Answer("  ", "b"), Answer("Osaka", "c")}, "c"},
      {"no city at all", {Answer("", "a"), Answer("", "b")}, "a"},
      {"a tie goes to the earlier", {Answer("Osaka", "a"), Answer("Tokyo", "b")}, "a"},
  };
  for (const auto& c : cases) {
    auto merged = MergeResults(c.answers);
    // Must be fatal: with a merged value but no expected source, the dereference of c.source below
    // would be undefined.
    ASSERT_EQ(merged.has_value(), c.source.has_value()) << c.name;
    if (merged) {
      EXPECT_EQ(merged->Source, *c.source) << c.name;
    }
  }
}

}  // namespace
}  // namespace cv::ipaddress
