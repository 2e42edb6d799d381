/*
 * Converts between raw bytes and percent-encoded text, and splits query strings and form bodies
 * into key and value lists. Both parsers run on ParsePairs, which decodes through PercentDecode,
 * and differ only in whether a bad pair is skipped or reported.
 */
#include "framework/http/url.h"

namespace cv::http {

static int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Result<std::string> PercentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+' && plusIsSpace) {
      out += ' ';
      continue;
    }
    if (c != '%') {
      out += c;
      continue;
    }
    // Both digits must lie inside the text: "%4" at the end leaves -1 here and becomes an error,
    // while "%41" gives 4 * 16 + 1 = 65, "A".
    int hi = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
    int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) return Status::Error("无效的百分号编码：" + std::string(text.substr(i, 3)));
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Taken as unsigned so that bytes from 0x80 up give a table index of 0 to 15 after the shift;
  // 0xE6 becomes "%E6".
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Splits "a=1&b=2" into decoded pairs. Strict: the first bad pair is the error;
// lenient: bad pairs are skipped.
static Result<Values> ParsePairs(std::string_view text, bool strict) {
  Values values;
  while (!text.empty()) {
    size_t amp = text.find('&');
    std::string_view pair = text.substr(0, amp);
    // The last pair is handled apart because npos + 1 wraps to 0, which would start over on the
    // same text forever.
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    if (pair.empty()) continue;
    // Splitting comes before decoding, so an encoded "%26" or "%3D" stays part of the data. Only
    // the first "=" divides: "a=b=c" gives "b=c", and "a" alone gives an empty value.
    size_t eq = pair.find('=');
    auto key = PercentDecode(pair.substr(0, eq), true);
    auto value = PercentDecode(eq == std::string_view::npos ? "" : pair.substr(eq + 1), true);
    if (key && value) {
      values[std::move(*key)].push_back(std::move(*value));
    } else if (strict) {
      return key ? value.status() : key.status();
    }
  }
  return values;
}

// Lenient parsing never returns an error, so the value is there to take without a check.
Values ParseQuery(std::string_view query) { return std::move(ParsePairs(query, false).value()); }

Result<Values> ParseUrlEncodedForm(std::string_view body) {
  auto values = ParsePairs(body, true);
  if (!values) return Status::Error("表单数据编码错误：" + values.error());
  return values;
}

}  // namespace cv::http
