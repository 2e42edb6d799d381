#pragma once
// An exact decimal: a signed 128-bit coefficient and a scale (digits after the point).
// Amounts are kept at the scale they were given and never pass through a double.
// Every value holds at most 38 digits and a scale of 0 to 38, so nothing ever wraps.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/result.h"

namespace cv {

class Decimal {
 public:
  static constexpr int kMaxDigits = 38;

  Decimal() = default;  // zero at scale 0
  static Decimal FromInt(int64_t v);
  // `cents` hundredths, at scale 2 (-5 gives -0.05).
  static Decimal FromCents(int64_t cents);

  // Reads "-12.50", "+3", ".5", "1.", "1e3", "1.2E-2", surrounding blanks allowed.
  // Nothing for empty text, other characters, more than 38 significant digits,
  // or more than 38 digits after the point.
  static std::optional<Decimal> Parse(std::string_view text);
  // As Parse, but a refusal carries the reason: "can't convert X to decimal" (and why).
  static Result<Decimal> FromText(std::string_view text);
  // The value of the double's shortest round-trip text (0.1 gives 0.1, never
  // 0.1000000000000000055...); nothing for NaN, infinities and values of over 38 digits.
  static std::optional<Decimal> FromDouble(double v);

  // Shortest text: no trailing zeros in the fraction, no exponent ("12.5", "-0.01", "100").
  std::string ToString() const;
  // Exactly `places` digits after the point, halves rounded away from zero ("12.50");
  // a negative `places` counts as 0.
  std::string ToFixed(int places) const;
  // The nearest double.
  double ToDouble() const;

  // Rounded to `places` digits after the point, halves away from zero; a value with no
  // more than `places` digits after the point comes back as it is; negative `places` counts as 0.
  Decimal Round(int places) const;

  bool IsZero() const { return coefficient_ == 0; }
  bool IsNegative() const { return coefficient_ < 0; }
  int Scale() const { return scale_; }

  // Exact; results are at the larger scale of the two operands. Nothing when the exact
  // result would need more than 38 digits.
  static std::optional<Decimal> Add(const Decimal& a, const Decimal& b);
  static std::optional<Decimal> Subtract(const Decimal& a, const Decimal& b);

  // Exact, as Add and Subtract. A result beyond 38 digits is never wrapped nor rounded:
  // the operators throw std::overflow_error. Sums of stored amounts (18 digits) never get
  // near; code that adds untrusted values without bound should call Add or Subtract.
  Decimal operator+(const Decimal& o) const;
  Decimal operator-(const Decimal& o) const;
  Decimal operator-() const;
  Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
  Decimal& operator-=(const Decimal& o) { return *this = *this - o; }

  // By value: 1.50 == 1.5.
  std::strong_ordering operator<=>(const Decimal& o) const;
  bool operator==(const Decimal& o) const { return (*this <=> o) == 0; }

 private:
  Decimal(__int128 coefficient, int scale) : coefficient_(coefficient), scale_(scale) {}

  __int128 coefficient_ = 0;
  int scale_ = 0;
};

}  // namespace cv
