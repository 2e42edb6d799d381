#pragma once
// An exact decimal: a signed 128-bit coefficient and a scale (digits after the point).
// Amounts are kept at the scale they were given and never pass through a double.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cv {

class Decimal {
 public:
  Decimal() = default;  // zero at scale 0
  static Decimal FromInt(int64_t v);

  // Reads "-12.50", "+3", ".5", "1e3", "1.2E-2", surrounding blanks allowed.
  // Nothing for empty text, other characters, or more than 38 significant digits.
  static std::optional<Decimal> Parse(std::string_view text);

  // Shortest text: no trailing zeros in the fraction, no exponent ("12.5", "-0.01", "100").
  std::string ToString() const;
  // Exactly `places` digits after the point, halves rounded away from zero ("12.50").
  std::string ToFixed(int places) const;
  double ToDouble() const;

  // Rounded to `places` digits after the point, halves away from zero.
  Decimal Round(int places) const;

  bool IsZero() const { return coefficient_ == 0; }
  bool IsNegative() const { return coefficient_ < 0; }
  int Scale() const { return scale_; }

  // Exact; results are at the larger scale of the two operands.
  Decimal operator+(const Decimal& o) const;
  Decimal operator-(const Decimal& o) const;
  Decimal operator-() const;
  Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
  Decimal& operator-=(const Decimal& o) { return *this = *this - o; }

  // By value: 1.50 == 1.5.
  std::strong_ordering operator<=>(const Decimal& o) const;
  bool operator==(const Decimal& o) const { return (*this <=> o) == 0; }

 private:
  __int128 coefficient_ = 0;
  int scale_ = 0;
};

}  // namespace cv
