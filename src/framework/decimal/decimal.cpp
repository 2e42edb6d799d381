/*
 * Exact decimal numbers, held as a signed 128-bit coefficient over a power of ten given by the
 * scale. Text and doubles both come in through FromText, and all text goes out through Render. The
 * code keeps the coefficient within 38 digits and the scale within 0 to 38, and the powers of ten
 * and 128-bit sums rely on those limits. Results that would break them are refused: Add and
 * Subtract return nothing, while the operators throw.
 */
#include "framework/decimal/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "framework/trim_space.h"

namespace cv {
namespace {

using U128 = unsigned __int128;

constexpr int kMaxScale = Decimal::kMaxDigits;

// n must not exceed 38: 10^39 no longer fits in 128 bits.
constexpr U128 Pow10(int n) {
  U128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// The largest coefficient: 38 nines. It and 10^38 both fit a signed 128-bit value.
constexpr U128 kMaxCoefficient = Pow10(Decimal::kMaxDigits) - 1;

// Negating in unsigned arithmetic is defined even for the smallest signed value.
U128 Magnitude(__int128 c) { return c < 0 ? U128(0) - U128(c) : U128(c); }

std::string DigitsOf(U128 v) {
  std::string out;
  // The body runs at least once, so zero gives "0" and not empty text.
  do {
    out.push_back(char('0' + int(v % 10)));
    v /= 10;
  } while (v != 0);
  std::reverse(out.begin(), out.end());
  return out;
}

// The text of c / 10^scale. With places < 0 the fraction loses its trailing zeros;
// otherwise it is padded with zeros to `places` digits (places >= scale).
std::string Render(__int128 c, int scale, int places) {
  std::string digits = DigitsOf(Magnitude(c));
  // Pads so that at least one digit stands before the point: 5 at scale 2 becomes 005, which
  // splits into 0 and 05 and reads 0.05.
  if (scale > 0 && int(digits.size()) <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
  std::string whole = digits.substr(0, digits.size() - scale);
  std::string fraction = digits.substr(digits.size() - scale);
  if (places < 0) {
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  } else {
    fraction.append(places - scale, '0');
  }
  std::string out = c < 0 ? "-" : "";
  out += whole;
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

// c * 10^k, or nothing when that needs more than 38 digits.
std::optional<__int128> Rescale(__int128 c, int k) {
  if (k == 0) return c;
  // Dividing the limit instead of multiplying the coefficient keeps the test itself from
  // overflowing.
  if (Magnitude(c) > kMaxCoefficient / Pow10(k)) return std::nullopt;
  return c * __int128(Pow10(k));
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

Decimal Decimal::FromInt(int64_t v) { return Decimal(v, 0); }
Decimal Decimal::FromCents(int64_t cents) { return Decimal(cents, 2); }

std::optional<Decimal> Decimal::Parse(std::string_view text) {
  Result<Decimal> r = FromText(text);
  if (!r) return std::nullopt;
  return *r;
}

Result<Decimal> Decimal::FromText(std::string_view text) {
  auto refuse = [&](std::string_view why) {
    std::string message = "can't convert " + std::string(text) + " to decimal";
    if (!why.empty()) message += ": " + std::string(why);
    return Status::Error(std::move(message));
  };
  std::string_view s = TrimSpace(text);
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

  U128 coefficient = 0;
  int significant = 0;
  int64_t fraction_digits = 0;
  bool any_digit = false;
  bool point = false;
  for (; i < s.size(); ++i) {
    char ch = s[i];
    if (ch == '.') {
      if (point) return refuse("");
      point = true;
      continue;
    }
    if (!IsDigit(ch)) break;
    any_digit = true;
    if (point) ++fraction_digits;
    // Leading zeros do not use up the 38 digits, though those after the point still count towards
    // the scale: 0.001 has one significant digit and scale 3.
    if (significant == 0 && ch == '0') continue;
    if (++significant > kMaxDigits) return refuse("more than 38 digits");
    coefficient = coefficient * 10 + U128(ch - '0');
  }
  if (!any_digit) return refuse("");

  int64_t exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool exponent_negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) exponent_negative = s[i++] == '-';
    if (i == s.size()) return refuse("");
    for (; i < s.size() && IsDigit(s[i]); ++i) {
      // Far past any usable exponent; capping keeps the sum below from overflowing.
      if (exponent < 1'000'000) exponent = exponent * 10 + (s[i] - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (i != s.size()) return refuse("");

  // 1.5e3 has one fraction digit and exponent 3, so the scale is -2 with coefficient 15, which
  // becomes 1500 at scale 0 below.
  int64_t scale = fraction_digits - exponent;
  // Zero fits whatever its exponent, so its scale is clamped; 0e50 would otherwise be refused by
  // the digit count below.
  if (coefficient == 0) return Decimal(0, int(std::clamp<int64_t>(scale, 0, kMaxScale)));
  // Trailing zeros can be given up without changing the value: 10e-39 starts as 10 at scale 39 and
  // becomes 1 at scale 38.
  while (scale > kMaxScale && coefficient % 10 == 0) {
    coefficient /= 10;
    --scale;
  }
  if (scale > kMaxScale) return refuse("more than 38 digits after the point");
  if (scale < 0) {
    // With at least one significant digit, passing this test also means that -scale is at most 37,
    // within reach of Pow10.
    if (significant - scale > kMaxDigits) return refuse("more than 38 digits");
    coefficient *= Pow10(int(-scale));
    scale = 0;
  }
  __int128 signed_coefficient = __int128(coefficient);
  return Decimal(negative ? -signed_coefficient : signed_coefficient, int(scale));
}

std::optional<Decimal> Decimal::FromDouble(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  char buffer[64];
  // The shortest text that reads back as the same double is used, so 0.1 becomes exactly 0.1 and
  // not its long binary expansion. A finite value outside the 38-digit limits, such as 1e300,
  // gives nothing.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  if (ec != std::errc()) return std::nullopt;
  return Parse(std::string_view(buffer, end - buffer));
}

std::string Decimal::ToString() const { return Render(coefficient_, scale_, -1); }

std::string Decimal::ToFixed(int places) const {
  places = std::max(places, 0);
  // Round leaves a smaller scale alone, so the scale never exceeds places, as Render requires; 1.5
  // to two places is padded to 1.50.
  Decimal rounded = Round(places);
  return Render(rounded.coefficient_, rounded.scale_, places);
}

double Decimal::ToDouble() const {
  // Going through text rounds to the nearest double once, where dividing a converted coefficient
  // by a power of ten could round more than once.
  std::string text = ToString();
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

Decimal Decimal::Round(int places) const {
  places = std::max(places, 0);
  if (scale_ <= places) return *this;
  U128 unit = Pow10(scale_ - places);
  U128 magnitude = Magnitude(coefficient_);
  U128 kept = magnitude / unit;
  U128 rest = magnitude % unit;
  // 2.345 to two places: unit is 10, kept 234 and rest 5, so kept becomes 235 and the result 2.35;
  // -2.345 gives -2.35, as the sign is put back afterwards.
  if (rest >= unit - rest) ++kept;  // a half or more goes away from zero
  __int128 c = __int128(kept);
  return Decimal(coefficient_ < 0 ? -c : c, places);
}

std::optional<Decimal> Decimal::Add(const Decimal& a, const Decimal& b) {
  // Both sides are brought to the larger scale: 1.5 + 0.25 adds 150 and 25 to give 175 at scale 2.
  // Trailing zeros count here, so 10^37 plus 0.00 gives nothing, as it would need 40 digits.
  int scale = std::max(a.scale_, b.scale_);
  std::optional<__int128> ca = Rescale(a.coefficient_, scale - a.scale_);
  std::optional<__int128> cb = Rescale(b.coefficient_, scale - b.scale_);
  if (!ca || !cb) return std::nullopt;
  __int128 sum = *ca + *cb;  // both below 10^38 in magnitude: no 128-bit overflow
  if (Magnitude(sum) > kMaxCoefficient) return std::nullopt;
  return Decimal(sum, scale);
}

std::optional<Decimal> Decimal::Subtract(const Decimal& a, const Decimal& b) { return Add(a, -b); }

Decimal Decimal::operator+(const Decimal& o) const {
  std::optional<Decimal> r = Add(*this, o);
  if (!r) throw std::overflow_error("decimal sum exceeds 38 digits");
  return *r;
}

Decimal Decimal::operator-(const Decimal& o) const {
  std::optional<Decimal> r = Subtract(*this, o);
  if (!r) throw std::overflow_error("decimal difference exceeds 38 digits");
  return *r;
}

Decimal Decimal::operator-() const { return Decimal(-coefficient_, scale_); }

// Compares by value and not by scale, so 1.5 and 1.50 are equal.
std::strong_ordering Decimal::operator<=>(const Decimal& o) const {
  int sign_a = (coefficient_ > 0) - (coefficient_ < 0);
  int sign_b = (o.coefficient_ > 0) - (o.coefficient_ < 0);
  if (sign_a != sign_b) return sign_a <=> sign_b;
  if (sign_a == 0) return std::strong_ordering::equal;

  // Compare magnitudes by whole part, then by fraction at the common scale;
  // neither step can overflow, unlike rescaling whole coefficients.
  U128 ua = Magnitude(coefficient_), ub = Magnitude(o.coefficient_);
  U128 unit_a = Pow10(scale_), unit_b = Pow10(o.scale_);
  std::strong_ordering by_magnitude = ua / unit_a <=> ub / unit_b;
  if (by_magnitude == 0) {
    int scale = std::max(scale_, o.scale_);
    // Each fraction is below one, so at the common scale it stays under 10^38. For 1.5 and 1.25
    // the whole parts tie, and then 50 against 25 decides.
    U128 fa = (ua % unit_a) * Pow10(scale - scale_);
    U128 fb = (ub % unit_b) * Pow10(scale - o.scale_);
    by_magnitude = fa <=> fb;
  }
  // Between two negatives the larger magnitude is the smaller number, so the order is turned
  // round.
  return sign_a > 0 ? by_magnitude : 0 <=> by_magnitude;
}

}  // namespace cv
