#include "framework/trim_space.h"

#include <gtest/gtest.h>

namespace cv {
namespace {

TEST(TrimSpaceTest, TakesTheBlanksOffBothEndsOnly) {
  const struct {
    std::string_view text;
    std::string_view blanks;
    std::string_view trimmed;
  } cases[] = {
      {" \t\r\n\v\fa b\f\v\n\r\t ", kAsciiSpace, "a b"},
      {"", kAsciiSpace, ""},
      {" \t\n ", kAsciiSpace, ""},
      {"\xE3\x80\x80x", kAsciiSpace, "\xE3\x80\x80x"},  // the ideographic space is no ASCII blank
      {"\r\n x \t", " \t", "\r\n x"},                   // header values: blanks and tabs alone
  };
  for (const auto& c : cases) EXPECT_EQ(TrimSpace(c.text, c.blanks), c.trimmed) << c.text;
}

}  // namespace
}  // namespace cv
