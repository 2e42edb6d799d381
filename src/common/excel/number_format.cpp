/*
 * Turns a number or a text into what a cell displays by walking the tokens of a parsed format
 * code. Format picks a section by value, and FormatSectionNumber sends it to date, literal-only or
 * digit formatting; a section with a fraction bar branches off to FormatFraction. Plain numbers
 * take several passes: Measure counts placeholders, the decimal digits are scaled and rounded,
 * LayInteger and LayFraction assign them to placeholders, and Emit weaves them with the literals
 * in token order. Number helpers receive a magnitude, and Format decides afterwards whether a
 * minus goes in front; dates receive the signed value.
 */
#include "common/excel/number_format.h"

#include <cctype>
#include <cmath>
#include <cstdint>

#include "common/excel/date_serial.h"
#include "common/excel/decimal_digits.h"
#include "common/excel/general_format.h"

namespace cv::excel {
namespace {

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
// Indexed by DateTimeParts::weekday, so Sunday must stay first.
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The width is a minimum: 5 at width 2 gives 05, while 123 at width 2 stays 123.
std::string Padded(std::int64_t n, int width) {
  std::string text = std::to_string(n);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text;
}

// ---- dates and times ----

std::string FormatDate(const FormatSection& s, const DateTimeParts& t) {
  // An AM/PM mark usually follows the hour it governs, so the whole section is scanned before
  // anything is written.
  bool twelve_hour = false;
  int fraction_digits = 0;
  for (const FormatToken& k : s.tokens) {
    twelve_hour = twelve_hour || k.kind == TokenKind::kAmPm;
    if (k.kind == TokenKind::kSecondFraction) fraction_digits = std::max(fraction_digits, k.count);
  }
  // An elapsed token changes what the smaller units count, wherever it stands in the section. For
  // 1.5 days, [h]:mm gives 36:00, the hours no longer wrapping at 24.
  bool elapsed_hours = false, elapsed_minutes = false;
  for (const FormatToken& k : s.tokens) {
    elapsed_hours = elapsed_hours || k.kind == TokenKind::kElapsedHours;
    elapsed_minutes = elapsed_minutes || k.kind == TokenKind::kElapsedMinutes;
  }
  std::string out;
  for (const FormatToken& k : s.tokens) {
    switch (k.kind) {
      case TokenKind::kYear:
        // One or two letters give two digits, more give four: 2024 shows as 24 or 2024.
        out += k.count <= 2 ? Padded(t.year % 100, 2) : Padded(t.year, 4);
        break;
      case TokenKind::kMonth:
        // By letter count March runs 3, 03, Mar, March, and from five letters on just the initial
        // M. The name lookups need a month from 1 to 12.
        if (k.count <= 2) out += Padded(t.month, k.count);
        else if (k.count == 3) out += std::string(kMonthNames[t.month - 1]).substr(0, 3);
        else if (k.count == 4) out += kMonthNames[t.month - 1];
        else out += kMonthNames[t.month - 1][0];
        break;
      case TokenKind::kDay:
        if (k.count <= 2) out += Padded(t.day, k.count);
        else if (k.count == 3) out += std::string(kDayNames[t.weekday]).substr(0, 3);
        else out += kDayNames[t.weekday];
        break;
      case TokenKind::kHour: {
        int hour = t.hour;
        // Hours 0 and 12 both show as 12, and 15 shows as 3.
        if (twelve_hour) hour = hour % 12 == 0 ? 12 : hour % 12;
        out += Padded(hour, std::min(k.count, 2));
        break;
      }
      case TokenKind::kMinute:
        // Beside [h] the minutes come from the same total as the hours, so the two always add up:
        // 5400 seconds give 1 and 30.
        out += Padded(elapsed_hours ? t.total_seconds / 60 % 60 : t.minute, std::min(k.count, 2));
        break;
      case TokenKind::kSecond:
        out += Padded(elapsed_hours || elapsed_minutes ? t.total_seconds % 60 : t.second, std::min(k.count, 2));
        break;
      case TokenKind::kElapsedHours:
        out += Padded(t.total_seconds / 3600, k.count);
        break;
      case TokenKind::kElapsedMinutes:
        // Alone, [mm] shows all minutes, 90 for 5400 seconds; beside [h] it shows just the 30 left
        // over after the hour.
        out += Padded(elapsed_hours ? t.total_seconds / 60 % 60 : t.total_seconds / 60, k.count);
        break;
      case TokenKind::kElapsedSeconds:
        out += Padded(elapsed_hours || elapsed_minutes ? t.total_seconds % 60 : t.total_seconds, k.count);
        break;
      case TokenKind::kSecondFraction: {
        // The fraction is scaled by the longest run in the section and then cut to this token's
        // length. With runs of two and one digits, 0.25 becomes 25 steps and shows as 25 and 2;
        // the padding keeps 0.05 as 05.
        std::int64_t steps = std::llround(t.fraction * std::pow(10.0, fraction_digits));
        out += Padded(steps, fraction_digits).substr(0, static_cast<std::size_t>(k.count));
        break;
      }
      case TokenKind::kAmPm:
        out += t.hour < 12 ? k.text : k.alt;
        break;
      case TokenKind::kLiteral:
        out += k.text;
        break;
      default:
        break;
    }
  }
  return out;
}

// ---- numbers ----

struct NumberLayout {
  int integer_digits = 0;   // placeholders before the point (or the exponent)
  int fraction_digits = 0;  // placeholders after the point
  int exponent_digits = 0;
  bool thousands = false;
  int scale_commas = 0;  // each divides by 1000
  int percents = 0;
  bool has_exponent = false;
  bool has_fraction_bar = false;
};

// Sorts each digit placeholder by what precedes it, so 0.00E+00 counts one integer, two fraction
// and two exponent digits. FormatPlainNumber collects its placeholders by the same rule, and the
// two must agree.
NumberLayout Measure(const FormatSection& s) {
  NumberLayout l;
  bool after_point = false, after_exponent = false;
  const auto& t = s.tokens;
  for (std::size_t i = 0; i < t.size(); ++i) {
    switch (t[i].kind) {
      case TokenKind::kDigit:
        if (after_exponent) ++l.exponent_digits;
        else if (after_point) ++l.fraction_digits;
        else ++l.integer_digits;
        break;
      case TokenKind::kPoint:
        after_point = true;
        break;
      case TokenKind::kExponent:
        after_exponent = l.has_exponent = true;
        break;
      case TokenKind::kPercent:
        ++l.percents;
        break;
      case TokenKind::kSlash:
        l.has_fraction_bar = true;
        break;
      // A comma between integer placeholders groups thousands, as in #,##0. One with digits only
      // before it divides by 1000, so 0,, shows 12000000 as 12. With no digit before it, it has no
      // effect.
      case TokenKind::kComma: {
        bool digit_before = false, digit_after = false;
        for (std::size_t j = i; j-- > 0;) {
          if (t[j].kind == TokenKind::kDigit) {
            digit_before = true;
            break;
          }
        }
        for (std::size_t j = i + 1; j < t.size(); ++j) {
          if (t[j].kind == TokenKind::kDigit) {
            digit_after = true;
            break;
          }
          // Digits beyond the point do not count as following the comma, so in 0,.00 it scales:
          // 1234567 shows as 1234.57.
          if (t[j].kind == TokenKind::kPoint || t[j].kind == TokenKind::kExponent) break;
        }
        if (digit_before && digit_after && !after_point) l.thousands = true;
        else if (digit_before) ++l.scale_commas;
        break;
      }
      default:
        break;
    }
  }
  return l;
}

// Places the integer digits on the placeholders right to left; the first placeholder takes
// any digits left over. Pads: 0 shows 0, ? a space, # nothing. One piece per placeholder,
// so that literals between placeholders ("000-0000") stay where they are written.
std::vector<std::string> LayInteger(const std::vector<const FormatToken*>& placeholders, const std::string& digits,
                                    bool thousands) {
  const int count = static_cast<int>(placeholders.size());
  const int length = static_cast<int>(digits.size());
  std::vector<std::string> pieces(placeholders.size());
  for (int j = 0; j < count; ++j) {
    std::string& out = pieces[static_cast<std::size_t>(j)];
    auto put_digit = [&](char d, int position) {
      out += d;
      // The separator follows a digit whose place from the units is a multiple of three, so
      // 1234567 gets one after the 1 and one after the 4.
      if (thousands && position > 0 && position % 3 == 0) out += ',';
    };
    int position = count - 1 - j;  // counted from the units
    if (j == 0) {
      // With the single placeholder 0 and the digits 1234, this writes 1, 2 and 3, and the 4 then
      // lands on the placeholder itself.
      for (int p = length - 1; p > position; --p) put_digit(digits[length - 1 - p], p);
    }
    if (position < length) {
      put_digit(digits[length - 1 - position], position);
    } else if (placeholders[j]->symbol == '0') {
      // Padding zeros are grouped like real digits, so 0,000 shows 5 as 0,005.
      put_digit('0', position);
    } else if (placeholders[j]->symbol == '?') {
      out += ' ';
    }
  }
  return pieces;
}

// Fraction digits of the placeholders: trailing zeros on # vanish, on ? turn to spaces.
std::string LayFraction(const std::vector<char>& symbols, std::string digits) {
  // Goes from the right and stops at the first nonzero digit or 0 placeholder: under 0.0## the
  // digits 500 shrink to 5. It needs one symbol per digit. Erasing does not disturb the pairing,
  // since the positions still to visit lie to the left.
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '0' || symbols[i] == '0') break;
    if (symbols[i] == '#') digits.erase(i, 1);
    else digits[i] = ' ';
  }
  return digits;
}

std::string Emit(const FormatSection& s, const std::vector<std::string>& integer, const std::string& fraction,
                 const std::string& exponent) {
  std::string out;
  bool after_point = false, after_exponent = false;
  std::size_t integer_at = 0, fraction_at = 0;
  for (const FormatToken& k : s.tokens) {
    switch (k.kind) {
      case TokenKind::kDigit:
        // Exponent placeholders write nothing here, because the whole exponent went out at the E
        // token.
        if (after_exponent) {
        } else if (after_point) {
          if (fraction_at < fraction.size()) out += fraction[fraction_at];
          // Advances even past the end of the text, so placeholders whose zeros LayFraction
          // removed show nothing.
          ++fraction_at;
        } else if (integer_at < integer.size()) {
          out += integer[integer_at++];
        }
        break;
      case TokenKind::kPoint:
        // A piece still unused at the point belongs to a section without integer placeholders.
        // Under .00 the 1 of 1.5 comes out here, before the point.
        if (integer_at < integer.size() && !after_point) out += integer[integer_at++];
        // The point shows even when no digit follows: 0.# gives "1." for 1.
        out += '.';
        after_point = true;
        break;
      case TokenKind::kExponent:
        out += 'E';
        out += exponent;
        after_exponent = true;
        break;
      case TokenKind::kPercent:
        out += '%';
        break;
      case TokenKind::kLiteral:
        out += k.text;
        break;
      case TokenKind::kGeneral:
      default:
        break;
    }
  }
  return out;
}

std::string FormatFraction(const FormatSection& s, double value);

std::string FormatPlainNumber(const FormatSection& s, double value) {
  NumberLayout l = Measure(s);
  if (l.has_fraction_bar) return FormatFraction(s, value);
  DecimalDigits d = DecimalDigits::Of(value);
  d.negative = false;
  // Moving the decimal point scales without binary rounding error: one percent sign turns 0.125
  // into 12.5, one scaling comma turns 12345 into 12.345. It must come before RoundTo, which
  // rounds what is displayed.
  d.point += 2 * l.percents - 3 * l.scale_commas;

  std::string exponent_text;
  // Zero has no leading digit to derive an exponent from, so the next branch gives it exponent 0.
  if (l.has_exponent && !d.IsZero()) {
    // With several integer places and a # before the E, exponents move in steps of that many
    // places. Under ##0.0E+0, 12345 has its first digit at 10^4, which floors to exponent 3 and
    // shows 12.3E+3. Flooring also serves small values: 0.12 gets exponent -3 and shows 120.0E-3.
    int integer_places = std::max(l.integer_digits, 1);
    bool engineering = false;
    for (const FormatToken& k : s.tokens) {
      if (k.kind == TokenKind::kExponent) break;
      engineering = engineering || (k.kind == TokenKind::kDigit && k.symbol == '#');
    }
    auto exponent_of = [&](int first_digit) {
      if (engineering && integer_places > 1) {
        return static_cast<int>(std::floor(first_digit / static_cast<double>(integer_places))) * integer_places;
      }
      return first_digit - (integer_places - 1);
    };
    int e = exponent_of(d.point - 1);
    d.point -= e;
    d.RoundTo(l.fraction_digits);
    // Rounding can add a digit, so the exponent is worked out again. Under 0.0E+0, 9.99 rounds to
    // 10.0 with exponent 0, then becomes 1.0 with exponent 1.
    int carried = exponent_of(d.point - 1 + e);
    if (carried != e) {  // 9.99 rounded up to 10.0
      d.point -= carried - e;
      e = carried;
    }
    char sign = 0;
    for (const FormatToken& k : s.tokens)
      if (k.kind == TokenKind::kExponent) sign = k.symbol;
    // E+ shows a sign either way, E- only a minus: under 0.0E-0, 1500 is 1.5E3.
    exponent_text = (e < 0 ? "-" : sign == '+' ? "+" : "") + Padded(std::abs(e), l.exponent_digits);
  } else if (l.has_exponent) {
    char sign = 0;
    for (const FormatToken& k : s.tokens)
      if (k.kind == TokenKind::kExponent) sign = k.symbol;
    exponent_text = std::string(sign == '+' ? "+" : "") + Padded(0, l.exponent_digits);
  } else {
    d.RoundTo(l.fraction_digits);
  }

  std::vector<const FormatToken*> integer_placeholders;
  std::vector<char> fraction_symbols;
  bool after_point = false, after_exponent = false;
  for (const FormatToken& k : s.tokens) {
    if (k.kind == TokenKind::kPoint) after_point = true;
    if (k.kind == TokenKind::kExponent) after_exponent = true;
    if (k.kind != TokenKind::kDigit || after_exponent) continue;
    if (after_point) fraction_symbols.push_back(k.symbol);
    else integer_placeholders.push_back(&k);
  }
  // Read after rounding, so a carry reaches the integer digits: 99.99 under 0.0 lays out 100.
  std::vector<std::string> integer = LayInteger(integer_placeholders, d.IntegerPart(), l.thousands);
  if (integer.empty()) integer.push_back(d.IntegerPart());  // ".00" still shows 1.50
  std::string fraction = LayFraction(fraction_symbols, d.FractionPart(l.fraction_digits));
  return Emit(s, integer, fraction, exponent_text);
}

// Best fraction with a denominator of at most max_denominator (continued fractions).
void Approximate(double x, std::int64_t max_denominator, std::int64_t& num, std::int64_t& den) {
  // p1/q1 is the current convergent and p0/q0 the one before it. The starting pair 1/0 is a seed
  // that the first step replaces with floor(x)/1.
  std::int64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
  double r = x;
  for (int i = 0; i < 64; ++i) {
    double a = std::floor(r);
    std::int64_t ai = static_cast<std::int64_t>(a);
    std::int64_t q2 = q0 + ai * q1;
    if (q2 > max_denominator) break;
    std::int64_t p2 = p0 + ai * p1;
    p0 = p1, q0 = q1, p1 = p2, q1 = q2;
    // A remainder this small counts as exact; going on would divide by almost zero.
    if (r - a < 1e-12) break;
    r = 1 / (r - a);
  }
  // The last convergent may be beaten by a semiconvergent within the limit.
  std::int64_t k = q1 ? (max_denominator - q0) / q1 : 0;
  // For 0.14159265 with a limit of 99, the loop stops at 1/7 because the next denominator is 106.
  // Then k is 14, and 14/99 lies closer than 1/7, so it wins.
  std::int64_t ps = p0 + k * p1, qs = q0 + k * q1;
  if (q1 == 0 || (qs > 0 && std::fabs(x - static_cast<double>(ps) / static_cast<double>(qs)) <
                                std::fabs(x - static_cast<double>(p1) / static_cast<double>(q1)))) {
    p1 = ps, q1 = qs;
  }
  num = p1, den = q1;
}

std::string FormatFraction(const FormatSection& s, double value) {
  // Groups of placeholders: [whole] numerator / denominator (digits or a fixed number).
  const auto& t = s.tokens;
  // The loop has no end check: FormatPlainNumber calls this only when Measure has found a bar.
  std::size_t bar = 0;
  while (t[bar].kind != TokenKind::kSlash) ++bar;
  std::size_t numerator_begin = bar;
  while (numerator_begin > 0 && t[numerator_begin - 1].kind == TokenKind::kDigit) --numerator_begin;
  bool has_whole = false;
  // Any placeholder ahead of the numerator's own run means a separate whole part, as in # ?/?.
  // Without one, the numerator carries the full value, so 2.5 shows as 5/2.
  for (std::size_t i = 0; i < numerator_begin; ++i) has_whole = has_whole || t[i].kind == TokenKind::kDigit;
  std::size_t denominator_end = bar + 1;
  std::string fixed;
  int denominator_places = 0;
  while (denominator_end < t.size() && t[denominator_end].kind == TokenKind::kDigit) {
    ++denominator_places;
    ++denominator_end;
  }
  // Digits at the start of a literal right after the bar fix the denominator: with 16, 0.3 becomes
  // llround(4.8), or 5/16.
  if (denominator_places == 0 && denominator_end < t.size() && t[denominator_end].kind == TokenKind::kLiteral) {
    for (char c : t[denominator_end].text) {
      if (!std::isdigit(static_cast<unsigned char>(c))) break;
      fixed += c;
    }
  }
  double whole = has_whole ? std::floor(value) : 0;
  double rest = value - whole;
  std::int64_t num = 0, den = 1;
  if (!fixed.empty()) {
    den = std::max<std::int64_t>(1, std::stoll(fixed));
    num = std::llround(rest * static_cast<double>(den));
  } else {
    // The placeholders bound the denominator: one allows up to 9, two up to 99. None counts as
    // one.
    std::int64_t max_denominator = 1;
    for (int i = 0; i < std::max(denominator_places, 1); ++i) max_denominator *= 10;
    Approximate(rest, max_denominator - 1, num, den);
  }
  // A fraction that rounds up to a full unit moves into the whole part: 2.99 under # ?/?
  // approximates to 2 and 1/1, and shows as 3.
  if (has_whole && num == den) whole += 1, num = 0;

  std::string out;
  for (std::size_t i = 0; i < numerator_begin; ++i) {
    if (t[i].kind == TokenKind::kLiteral) out += t[i].text;
    else if (t[i].kind == TokenKind::kDigit && (i == 0 || t[i - 1].kind != TokenKind::kDigit)) {
      // A run of placeholders writes the whole part once, at its first token. A zero whole is left
      // out beside a numerator, so 0.5 shows no 0 before 1/2, but 0 itself still shows.
      if (whole != 0 || num == 0) out += FormatGeneral(whole);
    }
  }
  if (has_whole && num == 0) {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
  // A fixed denominator is not written here: denominator_end still points at its literal, which
  // the loop below writes out.
  out += std::to_string(num) + "/" + (fixed.empty() ? std::to_string(den) : "");
  for (std::size_t i = denominator_end; i < t.size(); ++i) {
    if (t[i].kind == TokenKind::kLiteral) out += t[i].text;
  }
  return out;
}

std::string FormatSectionNumber(const FormatSection& s, double value, bool date1904) {
  if (s.is_date) {
    int fraction_digits = 0;
    for (const FormatToken& k : s.tokens) {
      if (k.kind == TokenKind::kSecondFraction) fraction_digits = std::max(fraction_digits, k.count);
    }
    // FormatDate derives the same maximum from the tokens, so the time is rounded to exactly the
    // finest digits it will show.
    std::optional<DateTimeParts> parts = DateFromSerial(value, date1904, fraction_digits);
    // A serial outside the calendar, such as -1, falls back to General with its sign.
    return parts ? FormatDate(s, *parts) : FormatGeneral(value);
  }
  bool has_digits = false;
  for (const FormatToken& k : s.tokens) has_digits = has_digits || k.kind == TokenKind::kDigit;
  if (!has_digits) {
    // Literal-only sections ("TRUE", "-"), and General with text around it.
    std::string out;
    for (const FormatToken& k : s.tokens) {
      if (k.kind == TokenKind::kLiteral) out += k.text;
      else if (k.kind == TokenKind::kGeneral) out += FormatGeneral(value);
      else if (k.kind == TokenKind::kPercent) out += '%';
    }
    return out;
  }
  return FormatPlainNumber(s, value);
}

}  // namespace

NumberFormat NumberFormat::Parse(std::string_view code) {
  NumberFormat format;
  format.code_ = FormatCode::Parse(code);
  const auto& first = format.code_.sections.front();
  // Only a lone section that is empty or just General takes the shortcut in Format; a code of
  // several sections still goes through SectionFor.
  format.general_ = format.code_.sections.size() == 1 &&
                    (first.tokens.empty() || (first.tokens.size() == 1 && first.tokens[0].kind == TokenKind::kGeneral));
  return format;
}

// CellStyles charges this figure to its structure budget. It adds up string sizes and token
// counts, not reserved capacity.
std::size_t NumberFormat::HeldBytes() const {
  std::size_t bytes = sizeof *this;
  for (const FormatSection& section : code_.sections) {
    bytes += sizeof section + section.condition_op.size() + section.tokens.size() * sizeof(FormatToken);
    for (const FormatToken& token : section.tokens) bytes += token.text.size() + token.alt.size();
  }
  return bytes;
}

// The result is never null. drop_sign tells Format that the chosen section stands for negative
// values and brings its own mark, if any.
const FormatSection* NumberFormat::SectionFor(double value, bool& drop_sign) const {
  const auto& s = code_.sections;
  drop_sign = false;
  if (s[0].has_condition || (s.size() > 1 && s[1].has_condition)) {
    // Conditional sections show the value's own sign unless a later section stands for it.
    if (s[0].has_condition && s[0].Matches(value)) return &s[0];
    if (s.size() > 1 && !s[1].is_text && (!s[1].has_condition || s[1].Matches(value))) {
      if (!s[1].has_condition && value < 0) drop_sign = true;
      return &s[1];
    }
    // When no condition fits and no later numeric section can take the value, the first section
    // serves despite its failed condition.
    if (s.size() > 2 && !s[2].is_text) return &s[2];
    return &s[0];
  }
  std::size_t numeric = s.size();
  // A text section takes no numbers, so 0;-0;@ has two numeric sections and zero uses the first.
  if (numeric == 4 || (numeric > 1 && s[numeric - 1].is_text)) --numeric;
  // Under 0;(0) the value -5 shows as (5), without a minus.
  if (value < 0 && numeric >= 2) {
    drop_sign = true;
    return &s[1];
  }
  if (value == 0 && numeric >= 3) return &s[2];
  return &s[0];
}

std::string NumberFormat::Format(double value, bool date1904) const {
  if (general_) return FormatGeneral(value);
  bool drop_sign = false;
  const FormatSection* section = SectionFor(value, drop_sign);
  if (section->is_text && !section->is_date) {
    // A text-only format shows numbers as General.
    bool only_text = true;
    for (const FormatToken& k : section->tokens) only_text = only_text && k.kind != TokenKind::kDigit;
    if (only_text) return FormatGeneral(value);
  }
  double magnitude = std::fabs(value);
  // Dates get the signed value, so that DateFromSerial can reject a negative serial instead of
  // showing the date of its magnitude.
  std::string text = FormatSectionNumber(*section, section->is_date ? value : magnitude, date1904);
  // Dates are left out because their General fallback has already written the minus.
  if (value < 0 && !drop_sign && !section->is_date) {
    // A minus only when something but zeros shows.
    bool nonzero = false;
    // Rounding can leave nothing but zeros: -0.004 under 0.00 shows 0.00, not -0.00.
    for (char c : text) nonzero = nonzero || (c >= '1' && c <= '9');
    if (nonzero) text.insert(0, "-");
  }
  return text;
}

std::string NumberFormat::FormatText(std::string_view text) const {
  const FormatSection* section = nullptr;
  // The last section holding @ wins, but in a code of four sections the fourth takes texts whether
  // it holds @ or not; without @, just its literals show.
  for (const FormatSection& s : code_.sections) {
    if (s.is_text) section = &s;
  }
  if (code_.sections.size() == 4) section = &code_.sections[3];
  // A code with no section for texts leaves them unchanged.
  if (section == nullptr) return std::string(text);
  std::string out;
  for (const FormatToken& k : section->tokens) {
    if (k.kind == TokenKind::kText) out += text;
    else if (k.kind == TokenKind::kLiteral) out += k.text;
  }
  return out;
}

}  // namespace cv::excel
