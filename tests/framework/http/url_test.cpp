/*
 * Covers the URL helpers from single escapes up to whole query strings and forms. The same broken
 * escape is treated in two ways: ParseQuery drops that pair and keeps the rest, while
 * ParseUrlEncodedForm refuses the whole body.
 */
#include "framework/http/url.h"

#include <gtest/gtest.h>

namespace cv::http {

TEST(PercentDecodeTest, DecodesEscapesAndRefusesBrokenOnes) {
  struct Case {
    std::string text;
    bool plusIsSpace;
    bool ok;
    std::string decoded;
  };
  // "+" becomes a space only when plusIsSpace is set. The "%00" case needs an explicit length of
  // 3, or the expected text would stop at the NUL.
  const Case cases[] = {
      {"a%20b", false, true, "a b"}, {"%E5%90%88%E5%90%8C", false, true, "合同"},
      {"a+b", false, true, "a+b"},   {"a+b", true, true, "a b"},
      {"%2e%2E", false, true, ".."}, {"a%00b", false, true, std::string("a\0b", 3)},
      {"%", false, false, ""},       {"%4", false, false, ""},
      {"abc%4", false, false, ""},   {"%zz", false, false, ""},
      {"%g1", false, false, ""},
  };
  for (const Case& c : cases) {
    auto decoded = PercentDecode(c.text, c.plusIsSpace);
    ASSERT_EQ(decoded.ok(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(*decoded, c.decoded) << c.text;
    }
  }
}

TEST(PercentEncodeTest, KeepsUnreservedAndRoundTrips) {
  EXPECT_EQ(PercentEncode("a-b_c.d~e"), "a-b_c.d~e");
  // Encoding works on UTF-8 bytes: 合 is E5 90 88, and a space becomes %20, not "+".
  EXPECT_EQ(PercentEncode("合 \"/"), "%E5%90%88%20%22%2F");
  EXPECT_EQ(*PercentDecode(PercentEncode("报表 2025/01.xlsx"), false), "报表 2025/01.xlsx");
}

TEST(QueryTest, KeepsEveryValueAndDropsOnlyBrokenPairs) {
  // The empty pair between "&&" vanishes, "c" counts as an empty value, and "x=1=2" splits at the
  // first "=" alone.
  Values values = ParseQuery("a=1&b=&c&a=2&bad=%zz&&name=%E5%BC%A0+%E4%B8%89&x=1=2");
  EXPECT_EQ(values["a"], (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(values["b"], (std::vector<std::string>{""}));
  EXPECT_EQ(values["c"], (std::vector<std::string>{""}));
  EXPECT_EQ(values["name"], (std::vector<std::string>{"张 三"}));
  EXPECT_EQ(values["x"], (std::vector<std::string>{"1=2"}));
  EXPECT_FALSE(values.contains("bad"));
  EXPECT_TRUE(ParseQuery("").empty());
}

TEST(UrlEncodedFormTest, OneBrokenPairRefusesTheWholeBody) {
  auto form = ParseUrlEncodedForm("pageNum=1&userName=%E7%AE%A1");
  ASSERT_TRUE(form.ok());
  EXPECT_EQ((*form)["userName"].front(), "管");

  auto broken = ParseUrlEncodedForm("pageNum=1&userName=%E7%A");
  ASSERT_FALSE(broken.ok());
  EXPECT_NE(broken.error().find("表单数据编码错误"), std::string::npos);
}

}  // namespace cv::http
