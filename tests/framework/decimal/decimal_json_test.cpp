/*
 * Covers how decimals cross into JSON and back. They are written as quoted text, so a reader need
 * not pass them through a double, and are read from quoted text, plain numbers or null.
 * DecimalFromJson reports failure in its result, while the library's own get<Decimal>() throws.
 */
#include "framework/decimal/decimal_json.h"

#include <gtest/gtest.h>

namespace cv {
namespace {

using nlohmann::json;

// `value` is the shortest text of the decimal that was read, not a copy of the input.
struct ReadCase {
  const char* json_text;
  const char* value;
};

}  // namespace

TEST(DecimalJsonTest, WritesQuotedShortestText) {
  EXPECT_EQ(json(*Decimal::Parse("12345.60")).dump(), "\"12345.6\"");
  EXPECT_EQ(json(*Decimal::Parse("10000.00")).dump(), "\"10000\"");
  EXPECT_EQ(json(Decimal()).dump(), "\"0\"");
  json row = {{"htje", *Decimal::Parse("-0.50")}};
  EXPECT_EQ(row.dump(), R"({"htje":"-0.5"})");
}

TEST(DecimalJsonTest, ReadsQuotedTextNumbersAndNull) {
  // The two long integers are the largest unsigned and the smallest signed 64-bit values. Read
  // through a double, the first would come out one higher.
  const ReadCase cases[] = {
      {R"("12.50")", "12.5"},
      {R"(" 3 ")", "3"},
      {R"("1e3")", "1000"},
      {"12.34", "12.34"},  // by the double's shortest text, not by its binary value
      {"0.1", "0.1"},
      {"-7", "-7"},
      {"18446744073709551615", "18446744073709551615"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"1e20", "100000000000000000000"},
      {"null", "0"},
  };
  for (const ReadCase& c : cases) {
    Result<Decimal> r = DecimalFromJson(json::parse(c.json_text));
    ASSERT_TRUE(r.ok()) << c.json_text << ": " << r.error();
    EXPECT_EQ(r->ToString(), c.value) << c.json_text;
  }
  // The scale comes from the digits shown, so 12.5 has one place.
  EXPECT_EQ(DecimalFromJson(json::parse("12.5"))->Scale(), 1);
}

TEST(DecimalJsonTest, RefusesWhatIsNoDecimalWithTheValueInTheMessage) {
  struct Case {
    const char* json_text;
    const char* message;
  };
  // Values that are not strings appear in the message as their JSON text. For the empty string two
  // spaces stay side by side, since nothing stands between them.
  const Case cases[] = {
      {R"("abc")", "error decoding string 'abc': can't convert abc to decimal"},
      {R"("")", "error decoding string '': can't convert  to decimal"},
      {"true", "error decoding string 'true': can't convert true to decimal"},
      {"[1]", "error decoding string '[1]': can't convert [1] to decimal"},
      {R"({"a":1})", R"(error decoding string '{"a":1}': can't convert {"a":1} to decimal)"},
  };
  for (const Case& c : cases) {
    Result<Decimal> r = DecimalFromJson(json::parse(c.json_text));
    ASSERT_FALSE(r.ok()) << c.json_text;
    EXPECT_EQ(r.error(), c.message);
  }
  // 1e300 is a valid JSON number, but it needs 301 digits.
  EXPECT_FALSE(DecimalFromJson(json::parse("1e300")).ok());
  // A 1 with 39 zeros has 40 digits, two over the limit.
  EXPECT_FALSE(DecimalFromJson(json("1" + std::string(39, '0'))).ok());
}

TEST(DecimalJsonTest, GetUsesTheSameRules) {
  EXPECT_EQ(json::parse(R"("0.10")").get<Decimal>(), *Decimal::Parse("0.1"));
  EXPECT_TRUE(json(nullptr).get<Decimal>().IsZero());
  // The library's conversion has no result to carry an error, so the refusal arrives as its
  // type_error with the same message inside.
  try {
    json::parse(R"("x1")").get<Decimal>();
    FAIL() << "no error";
  } catch (const json::type_error& e) {
    EXPECT_NE(std::string(e.what()).find("error decoding string 'x1'"), std::string::npos) << e.what();
  }
}

}  // namespace cv
