#pragma once
// A number format code ("#,##0.00;[Red]-#,##0.00", "yyyy/m/d h:mm") read into sections
// of tokens, once per style, so that formatting a cell is a walk over the tokens.
#include <string>
#include <string_view>
#include <vector>

namespace cv::excel {

enum class TokenKind {
  kLiteral,  // text shown as it stands (quoted, escaped, or plain)
  kDigit,    // 0, # or ? (symbol)
  kPoint,    // the decimal point
  kComma,    // thousands separator, or scaling by 1000 after the last digit
  kPercent,
  kExponent,  // E+ or E- (symbol '+' or '-')
  kSlash,     // fraction bar
  kText,      // @, the cell's text
  kGeneral,
  kYear,
  kMonth,
  kDay,
  kHour,
  kMinute,
  kSecond,  // count = letters in the run
  kElapsedHours,
  kElapsedMinutes,
  kElapsedSeconds,  // [h] [mm] [ss]
  kAmPm,            // text = the morning mark, alt = the afternoon mark
  kSecondFraction,  // count = digits of a second after the point
};

struct FormatToken {
  TokenKind kind;
  std::string text;
  std::string alt;
  int count = 0;
  char symbol = 0;
};

struct FormatSection {
  std::vector<FormatToken> tokens;
  bool is_date = false;  // holds date or time parts
  bool is_text = false;  // holds @
  bool has_condition = false;
  std::string condition_op;  // <, <=, >, >=, =, <>
  double condition_value = 0;

  // True when value meets the section's [condition].
  bool Matches(double value) const;
};

struct FormatCode {
  std::vector<FormatSection> sections;  // at least one

  // Reads code; anything it does not know is kept as literal text, so it never fails.
  static FormatCode Parse(std::string_view code);
};

}  // namespace cv::excel
