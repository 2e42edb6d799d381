/*
 * Reads a number format code into sections of tokens. FormatCode::Parse cuts the code at its
 * semicolons with SplitSections and hands each piece to ParseSection, which scans from left to
 * right and emits one token per mark or run of letters. What a mark means can depend on the rest
 * of its section, so date sections get a second pass in SettleDateSection once all their tokens
 * are known.
 */
#include "common/excel/format_code.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace cv::excel {
namespace {

FormatToken Token(TokenKind kind, std::string text = {}, std::string alt = {}, int count = 0, char symbol = 0) {
  return FormatToken{kind, std::move(text), std::move(alt), count, symbol};
}

// tolower is undefined for negative values, which the bytes of UTF-8 characters are where char is
// signed; hence the cast.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (Lower(text[at + i]) != Lower(word[i])) return false;
  }
  return true;
}

std::vector<std::string_view> SplitSections(std::string_view code) {
  // A semicolon inside quotes or brackets, or right after a backslash, '_' or '*', does not split:
  // 0;"a;b" has two sections. The piece after the last semicolon is added even when empty, so an
  // empty code still gives one section.
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  bool quoted = false, bracket = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (quoted) {
      quoted = c != '"';
    } else if (bracket) {
      bracket = c != ']';
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[') {
      bracket = true;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;  // the next character belongs to this one
    } else if (c == ';') {
      sections.push_back(code.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(code.substr(std::min(start, code.size())));
  return sections;
}

void AddLiteral(FormatSection& s, std::string_view text) {
  // Neighbouring literals are joined, so plain text read one character at a time ends up as a
  // single token.
  if (!s.tokens.empty() && s.tokens.back().kind == TokenKind::kLiteral) {
    s.tokens.back().text += text;
  } else {
    s.tokens.push_back(Token(TokenKind::kLiteral, std::string(text)));
  }
}

// Bytes of the UTF-8 character that starts with lead.
std::size_t CharLength(unsigned char lead) {
  // A stray continuation byte counts as one character, so the scan in ParseSection moves on even
  // through malformed text. A length that runs past the end is cut by substr.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

void ReadBracket(FormatSection& s, std::string_view inside) {
  if (inside.empty()) return;
  char first = Lower(inside[0]);
  bool same_letters = true;
  // Requiring one repeated letter tells [mm], elapsed minutes, from a colour such as [Magenta]
  // that starts with the same letter.
  for (char c : inside) same_letters = same_letters && Lower(c) == first;
  if (same_letters && (first == 'h' || first == 'm' || first == 's')) {
    TokenKind kind = first == 'h'   ? TokenKind::kElapsedHours
                     : first == 'm' ? TokenKind::kElapsedMinutes
                                    : TokenKind::kElapsedSeconds;
    s.tokens.push_back(Token(kind, "", "", static_cast<int>(inside.size())));
    return;
  }
  if (first == '$') {  // [$¥-804]: a currency mark and a locale; show the mark
    // The mark lies between '$' and the first '-', or runs to the end without one. [$-804] names
    // only a locale, so its mark is empty and adds nothing.
    std::string_view mark =
        inside.substr(1, inside.find('-') == std::string_view::npos ? std::string_view::npos : inside.find('-') - 1);
    if (!mark.empty()) AddLiteral(s, mark);
    return;
  }
  if (first == '<' || first == '>' || first == '=') {
    // A second '=' or '>' belongs to the operator: [>=100] gives ">=" and 100, [<5] gives "<" and
    // 5.
    std::size_t op_length = inside.size() > 1 && (inside[1] == '=' || inside[1] == '>') ? 2 : 1;
    s.has_condition = true;
    s.condition_op = std::string(inside.substr(0, op_length));
    // strtod needs a terminated string, which a view does not promise. It gives 0 when no number
    // follows the operator.
    s.condition_value = std::strtod(std::string(inside.substr(op_length)).c_str(), nullptr);
  }
  // Colours ([Red]) and other switches change nothing in the text.
}

TokenKind DateKind(char lower) {
  switch (lower) {
    case 'y':
      return TokenKind::kYear;
    case 'm':
      return TokenKind::kMonth;
    case 'd':
      return TokenKind::kDay;
    case 'h':
      return TokenKind::kHour;
    default:
      return TokenKind::kSecond;
  }
}

// The one-character marks of number sections.
std::optional<TokenKind> MarkKind(char c) {
  switch (c) {
    case '.':
      return TokenKind::kPoint;
    case ',':
      return TokenKind::kComma;
    case '%':
      return TokenKind::kPercent;
    case '/':
      return TokenKind::kSlash;
    case '@':
      return TokenKind::kText;
    default:
      return std::nullopt;
  }
}

bool IsDatePart(TokenKind k) {
  return k == TokenKind::kYear || k == TokenKind::kMonth || k == TokenKind::kDay || k == TokenKind::kHour ||
         k == TokenKind::kMinute || k == TokenKind::kSecond || k == TokenKind::kElapsedHours ||
         k == TokenKind::kElapsedMinutes || k == TokenKind::kElapsedSeconds;
}

// m and mm are minutes right after an hour or right before a second, months elsewhere.
void ResolveMinutes(FormatSection& s) {
  auto& t = s.tokens;
  for (std::size_t i = 0; i < t.size(); ++i) {
    // Runs of three or more letters, such as mmm, are month names and stay months.
    if (t[i].kind != TokenKind::kMonth || t[i].count > 2) continue;
    // Look left for the nearest date part, stepping over literals such as ":". In "yyyy/m/d h:mm"
    // the first m meets the year and then, to the right, the day, so it stays a month; mm meets
    // the hour and becomes minutes.
    for (std::size_t j = i; j-- > 0;) {
      if (!IsDatePart(t[j].kind)) continue;
      if (t[j].kind == TokenKind::kHour || t[j].kind == TokenKind::kElapsedHours) {
        t[i].kind = TokenKind::kMinute;
      }
      break;
    }
    if (t[i].kind == TokenKind::kMinute) continue;
    // The left side did not decide, so the nearest date part to the right does: in "mm:ss" the
    // seconds make mm minutes.
    for (std::size_t j = i + 1; j < t.size(); ++j) {
      if (!IsDatePart(t[j].kind)) continue;
      if (t[j].kind == TokenKind::kSecond || t[j].kind == TokenKind::kElapsedSeconds) {
        t[i].kind = TokenKind::kMinute;
      }
      break;
    }
  }
}

// In a date section, ".00" is a fraction of a second; other number marks are plain text.
void SettleDateSection(FormatSection& s) {
  ResolveMinutes(s);
  std::vector<FormatToken> settled;
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    FormatToken& t = s.tokens[i];
    if (t.kind == TokenKind::kPoint && i + 1 < s.tokens.size() && s.tokens[i + 1].kind == TokenKind::kDigit &&
        s.tokens[i + 1].symbol == '0') {
      int digits = 0;
      // Each zero after the point is one digit of the fraction: "ss.00" ends in a literal "." and
      // a kSecondFraction with count 2. i stops on the last zero, and the outer loop steps past
      // it.
      while (i + 1 < s.tokens.size() && s.tokens[i + 1].kind == TokenKind::kDigit && s.tokens[i + 1].symbol == '0') {
        ++digits, ++i;
      }
      settled.push_back(Token(TokenKind::kLiteral, "."));
      settled.push_back(Token(TokenKind::kSecondFraction, "", "", digits));
      continue;
    }
    switch (t.kind) {
      case TokenKind::kDigit:
      case TokenKind::kComma:
      case TokenKind::kPercent:
      case TokenKind::kSlash:
      case TokenKind::kPoint:
      case TokenKind::kExponent: {
        // The mark goes back to its written character, so the slashes of "yyyy/m/d" are shown as
        // text and are not taken for a fraction bar.
        std::string text = t.kind == TokenKind::kDigit     ? std::string(1, t.symbol)
                           : t.kind == TokenKind::kComma   ? ","
                           : t.kind == TokenKind::kPercent ? "%"
                           : t.kind == TokenKind::kSlash   ? "/"
                           : t.kind == TokenKind::kPoint   ? "."
                                                           : std::string("E") + t.symbol;
        settled.push_back(Token(TokenKind::kLiteral, text));
        break;
      }
      default:
        settled.push_back(std::move(t));
    }
  }
  s.tokens = std::move(settled);
}

// The order of the branches matters. Quotes, escapes and brackets come first, so that letters
// inside them are not read as marks, and whole words come before single letters: otherwise the M
// of "AM/PM" would become a month and its slash a fraction bar. Whatever no branch claims becomes
// literal text.
FormatSection ParseSection(std::string_view code) {
  FormatSection s;
  for (std::size_t i = 0; i < code.size();) {
    char c = code[i];
    char lower = Lower(c);
    if (c == '"') {
      std::size_t end = code.find('"', i + 1);
      // An unclosed quote runs to the end of the section; i then passes the end and the loop
      // stops.
      if (end == std::string_view::npos) end = code.size();
      AddLiteral(s, code.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (c == '\\' && i + 1 < code.size()) {
      std::size_t n = CharLength(static_cast<unsigned char>(code[i + 1]));
      AddLiteral(s, code.substr(i + 1, n));
      i += 1 + n;
    } else if (c == '_' && i + 1 < code.size()) {
      AddLiteral(s, " ");  // room the width of the next character: a space in text
      i += 1 + CharLength(static_cast<unsigned char>(code[i + 1]));
    } else if (c == '*' && i + 1 < code.size()) {
      i += 1 + CharLength(static_cast<unsigned char>(code[i + 1]));  // fill: nothing in text
    } else if (c == '[') {
      std::size_t end = code.find(']', i);
      if (end == std::string_view::npos) end = code.size();
      ReadBracket(s, code.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (StartsWithNoCase(code, i, "General")) {
      s.tokens.push_back(Token(TokenKind::kGeneral));
      i += 7;
    } else if (StartsWithNoCase(code, i, "AM/PM")) {
      s.tokens.push_back(Token(TokenKind::kAmPm, "AM", "PM"));
      i += 5;
    } else if (StartsWithNoCase(code, i, "A/P")) {  // shown in the case written
      // The match guarantees three characters, so i + 2 is the letter after the slash: "a/p" gives
      // the marks "a" and "p".
      s.tokens.push_back(Token(TokenKind::kAmPm, std::string(1, code[i]), std::string(1, code[i + 2])));
      i += 3;
    } else if (code.substr(i).starts_with("上午/下午")) {
      s.tokens.push_back(Token(TokenKind::kAmPm, "上午", "下午"));
      i += std::string_view("上午/下午").size();
    } else if (lower == 'y' || lower == 'm' || lower == 'd' || lower == 'h' || lower == 's') {
      // The length of the run is kept in count, which separates yy from yyyy and lets
      // ResolveMinutes leave mmm alone.
      std::size_t end = i;
      while (end < code.size() && Lower(code[end]) == lower) ++end;
      s.tokens.push_back(Token(DateKind(lower), "", "", static_cast<int>(end - i)));
      i = end;
    } else if (lower == 'e' && i + 1 < code.size() && (code[i + 1] == '+' || code[i + 1] == '-')) {
      s.tokens.push_back(Token(TokenKind::kExponent, "", "", 0, code[i + 1]));
      i += 2;
    } else if (c == '0' || c == '#' || c == '?') {
      s.tokens.push_back(Token(TokenKind::kDigit, "", "", 0, c));
      ++i;
    } else if (std::optional<TokenKind> mark = MarkKind(c)) {
      s.tokens.push_back(Token(*mark));
      s.is_text = s.is_text || *mark == TokenKind::kText;
      ++i;
    } else {
      std::size_t n = CharLength(static_cast<unsigned char>(c));
      AddLiteral(s, code.substr(i, n));
      i += n;
    }
  }
  // One date part anywhere makes the whole section a date, so this waits until the scan is over.
  // In other sections the points, commas and slashes keep their numeric meaning.
  for (const FormatToken& t : s.tokens) s.is_date = s.is_date || IsDatePart(t.kind);
  if (s.is_date) SettleDateSection(s);
  return s;
}

}  // namespace

bool FormatSection::Matches(double value) const {
  const std::string& op = condition_op;
  if (op == "<") return value < condition_value;
  if (op == "<=") return value <= condition_value;
  if (op == ">") return value > condition_value;
  if (op == ">=") return value >= condition_value;
  if (op == "<>") return value != condition_value;
  // "=" ends up here, and so does the empty operator of a section without a condition, which
  // compares with 0. has_condition tells the two apart.
  return value == condition_value;
}

FormatCode FormatCode::Parse(std::string_view code) {
  FormatCode parsed;
  for (std::string_view section : SplitSections(code)) {
    parsed.sections.push_back(ParseSection(section));
  }
  return parsed;
}

}  // namespace cv::excel
