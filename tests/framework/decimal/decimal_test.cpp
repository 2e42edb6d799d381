/*
 * Pins down a decimal type that keeps up to 38 digits and a scale, the number of places after the
 * point. Text, cents, whole numbers and doubles go in, and the tests follow them through rounding,
 * sums, comparison and output. Two rules run through it all: equality looks at the value and not
 * the scale, and a result too wide is refused, never wrapped.
 */
#include "framework/decimal/decimal.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace cv {
namespace {

// Bad text marks the test as failed and yields zero, so the test runs on without reading an empty
// optional.
Decimal D(std::string_view text) {
  std::optional<Decimal> d = Decimal::Parse(text);
  EXPECT_TRUE(d.has_value()) << text;
  return d.value_or(Decimal());
}

// The largest whole number that fits; the limit tests add to it or pad it.
const std::string k38Nines(38, '9');

}  // namespace

TEST(DecimalTest, ParsesAndWritesShortestText) {
  struct Case {
    const char* in;
    const char* shortest;
    int scale;
  };
  const Case cases[] = {
      {"0", "0", 0},
      {"-12.50", "-12.5", 2},
      {"+3", "3", 0},
      {".5", "0.5", 1},
      {"1.", "1", 0},
      {"1e3", "1000", 0},
      {"1.2E-2", "0.012", 3},
      {"2.5e+1", "25", 0},
      {"  7.10\t", "7.1", 2},
      {"10000.00", "10000", 2},
      {"-0.01", "-0.01", 2},
      {"-0.00", "0", 2},
      {"100", "100", 0},
      {"0.000001", "0.000001", 6},
      {"12345678901234567890.123456789012345678", "12345678901234567890.123456789012345678", 18},
  };
  // Trailing zeros vanish from the text but stay in the scale: "-12.50" shows -12.5 with scale 2.
  // An exponent shifts the scale, so 1.2E-2 has 1 + 2 = 3 places, and 2.5e+1 stops at 0.
  for (const Case& c : cases) {
    Decimal d = D(c.in);
    EXPECT_EQ(d.ToString(), c.shortest) << c.in;
    EXPECT_EQ(d.Scale(), c.scale) << c.in;
  }
}

TEST(DecimalTest, RefusesTextThatIsNoDecimal) {
  // Blanks around a number are allowed, but not inside it or alone. The last text uses full-width
  // digits, which do not count as digits here.
  for (const char* text : {"", "  ", "-", "+", ".", "1.2.3", "12a", "1 2", "1e", "1e+", "e5", "--1", "0x10", "1,5",
                           "NaN", "inf", "１２"}) {
    EXPECT_FALSE(Decimal::Parse(text).has_value()) << text;
  }
  Result<Decimal> r = Decimal::FromText("abc");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "can't convert abc to decimal");
}

TEST(DecimalTest, RefusesMoreThan38DigitsInsteadOfWrapping) {
  EXPECT_EQ(D(k38Nines).ToString(), k38Nines);
  // Two digits and 36 zeros make exactly 38.
  EXPECT_EQ(D("9.9e37").ToString(), "99" + std::string(36, '0'));
  EXPECT_EQ(D("-" + k38Nines).ToString(), "-" + k38Nines);
  // Three zeros and 35 nines fill all 38 places.
  EXPECT_EQ(D("0.000" + k38Nines.substr(3)).Scale(), 38);
  EXPECT_EQ(D("000" + k38Nines).ToString(), k38Nines);  // leading zeros are not digits of the value

  // 1e38 has 39 digits and 1e-39 needs 39 places. The last exponent does not fit in 32 bits, so it
  // must be refused and not wrapped into a small one.
  const std::string too_many[] = {k38Nines + "9", "1" + std::string(38, '0'),  "1e38",          "10e37",
                                  "1e-39",        "0." + std::string(39, '1'), "1e999999999999"};
  for (const std::string& text : too_many) {
    Result<Decimal> r = Decimal::FromText(text);
    EXPECT_FALSE(r.ok()) << text;
  }
  EXPECT_NE(Decimal::FromText("1e38").error().find("more than 38 digits"), std::string::npos);
  // Zero and trailing zeros past the limit lose nothing.
  EXPECT_TRUE(D("0e-99").IsZero());
  // As written this has 39 places; dropping the trailing zero brings it to 38, which fits.
  EXPECT_EQ(D("1.0e-38").ToString(), "0." + std::string(37, '0') + "1");
}

TEST(DecimalTest, FixedPlacesRoundHalvesAwayFromZero) {
  struct Case {
    const char* in;
    int places;
    const char* out;
  };
  const Case cases[] = {
      {"12.5", 2, "12.50"},   {"100", 2, "100.00"},     {"0", 2, "0.00"},       {"1.005", 2, "1.01"},
      {"-1.005", 2, "-1.01"}, {"1.004", 2, "1.00"},     {"-1.004", 2, "-1.00"}, {"2.5", 0, "3"},
      {"-2.5", 0, "-3"},      {"-0.004", 2, "0.00"},    {"0.995", 2, "1.00"},   {"-999.995", 2, "-1000.00"},
      {"7.25", -1, "7"},      {"1.23456", 4, "1.2346"},
  };
  // 1.005 becomes 1.01 because it is held exactly; as a double it lies just below and would give
  // 1.00. A result of zero loses its sign, so -0.004 shows 0.00, and places below zero count as 0,
  // so 7.25 at -1 gives 7.
  for (const Case& c : cases) EXPECT_EQ(D(c.in).ToFixed(c.places), c.out) << c.in << " " << c.places;
  // Padding a full-width value must not overflow the coefficient.
  EXPECT_EQ(D(k38Nines).ToFixed(2), k38Nines + ".00");
  // Rounding away the last digit of 38 nines carries into a 38-digit result.
  EXPECT_EQ(D("9999999999999999999999999999999999999.5").ToFixed(0), "1" + std::string(37, '0'));
}

TEST(DecimalTest, RoundLowersTheScaleOnly) {
  EXPECT_EQ(D("12.345").Round(2), D("12.35"));
  EXPECT_EQ(D("12.345").Round(2).Scale(), 2);
  // Only the first dropped digit, 4, decides. Rounding to -12.35 first and then again would give
  // -12.4.
  EXPECT_EQ(D("-12.345").Round(1).ToString(), "-12.3");
  // Asking for more places than there are adds no zeros; ToFixed is what pads.
  EXPECT_EQ(D("12.5").Round(4).Scale(), 1);
}

TEST(DecimalTest, CentsAreHundredthsWhateverTheSign) {
  const struct {
    int64_t cents;
    const char* fixed;
  } cases[] = {{0, "0.00"}, {5, "0.05"}, {-5, "-0.05"}, {-100, "-1.00"}, {123456, "1234.56"}, {-123456, "-1234.56"}};
  for (const auto& c : cases) {
    // For -5 the whole part is 0 and cannot carry the sign, yet the text must be -0.05.
    EXPECT_EQ(Decimal::FromCents(c.cents).ToFixed(2), c.fixed);
    EXPECT_EQ(Decimal::FromCents(c.cents), D(c.fixed));
  }
}

TEST(DecimalTest, SumsAreExact) {
  EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
  EXPECT_EQ((D("0.1") + D("0.2")).ToString(), "0.3");
  EXPECT_EQ((D("10.00") - D("0.01")).ToString(), "9.99");
  EXPECT_EQ((D("1.5") - D("2.25")).ToString(), "-0.75");
  // A sum takes the larger scale of its two sides.
  EXPECT_EQ((D("1.50") + D("1")).Scale(), 2);
  EXPECT_EQ((-D("3.2")).ToString(), "-3.2");
  EXPECT_TRUE((D("5.5") - D("5.50")).IsZero());

  Decimal total;
  // A thousand cents make exactly 10; doubles would gather an error on the way.
  for (int i = 0; i < 1000; ++i) total += D("0.01");
  EXPECT_EQ(total.ToString(), "10");
  total -= Decimal::FromInt(10);
  EXPECT_TRUE(total.IsZero());
}

TEST(DecimalTest, SumsBeyond38DigitsAreRefusedNeverWrapped) {
  Decimal big = D(k38Nines);
  // The named functions answer a sum that is too wide with an empty optional, while the operators
  // below throw. Use the named ones where the caller has to handle it.
  EXPECT_FALSE(Decimal::Add(big, D("1")).has_value());
  EXPECT_FALSE(Decimal::Subtract(-big, D("1")).has_value());
  // Aligning scales would need 39 digits.
  EXPECT_FALSE(Decimal::Add(D("1" + std::string(37, '0')), D("0.1")).has_value());
  EXPECT_THROW(big + D("1"), std::overflow_error);
  EXPECT_THROW(-big - D("1"), std::overflow_error);
  // The limit itself is reachable, and opposite signs cancel.
  EXPECT_EQ(*Decimal::Add(D(k38Nines.substr(1)), D("9" + std::string(37, '0'))), big);
  // Adding the two must not go through a wider value on the way to zero.
  EXPECT_TRUE(Decimal::Add(big, -big)->IsZero());
}

TEST(DecimalTest, ComparesByValue) {
  EXPECT_EQ(D("1.50"), D("1.5"));
  EXPECT_EQ(D("0.00"), Decimal());
  // There is no negative zero; both sides are the same value.
  EXPECT_EQ(D("-0"), D("0"));
  EXPECT_LT(D("1.49"), D("1.5"));
  EXPECT_GT(D("-1.49"), D("-1.5"));
  EXPECT_LT(D("-1"), D("0.001"));
  EXPECT_GT(D("10"), D("9.999999"));
  // Scales far apart: comparing must not rescale whole coefficients into overflow.
  EXPECT_LT(D("0." + std::string(37, '0') + "1"), D(k38Nines));
  // 38 nines against 37 nines and a .9: the same digits, so only the scale tells them apart.
  EXPECT_GT(D(k38Nines), D("9999999999999999999999999999999999999.9"));
  EXPECT_EQ(D("1" + std::string(37, '0')), D("1e37"));
}

TEST(DecimalTest, ConvertsToAndFromDouble) {
  EXPECT_DOUBLE_EQ(D("12.34").ToDouble(), 12.34);
  EXPECT_DOUBLE_EQ(D("-0.5").ToDouble(), -0.5);
  // Exact comparison on purpose, unlike the two lines above.
  EXPECT_EQ(D("0.1").ToDouble(), 0.1);  // nearest double, not an accumulation of errors
  EXPECT_EQ(Decimal::FromDouble(12.34)->ToString(), "12.34");
  // A double is taken by its shortest text that reads back the same, so an error already in the
  // sum stays visible.
  EXPECT_EQ(Decimal::FromDouble(0.1 + 0.2)->ToString(), "0.30000000000000004");
  EXPECT_EQ(Decimal::FromDouble(1e20)->ToString(), "100000000000000000000");
  EXPECT_EQ(Decimal::FromDouble(-0.0)->ToString(), "0");
  EXPECT_FALSE(Decimal::FromDouble(1e300).has_value());
  EXPECT_FALSE(Decimal::FromDouble(std::numeric_limits<double>::quiet_NaN()).has_value());
  EXPECT_FALSE(Decimal::FromDouble(std::numeric_limits<double>::infinity()).has_value());
}

}  // namespace cv
