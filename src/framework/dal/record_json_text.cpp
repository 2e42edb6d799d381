/*
 * Writes values as JSON text straight onto the end of the caller's string. The AppendJsonValue
 * overloads choose the text for each kind: decimals and dates are formatted and then quoted by
 * AppendJsonString, doubles go through the library's dump, and the Value overload dispatches on
 * the kind held. AppendJsonString escapes by hand and falls back to the library only for malformed
 * UTF-8. KeyOrder stands apart and tells which keys to write, and in what order. Nothing is shared
 * between calls but the output string.
 */
#include "framework/dal/record_json_text.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "framework/dal/record.h"

namespace cv::dal::detail {

namespace {

// Length of the well-formed UTF-8 sequence at `at` (as nlohmann-json's decoder accepts it),
// or 0 when it is not one.
size_t Utf8Length(std::string_view s, size_t at) {
  // Past the end this yields 0, which lies in no tail range, so a sequence cut short fails without
  // a bounds check of its own.
  auto byte = [&](size_t i) { return i < s.size() ? uint8_t(s[i]) : 0; };
  auto tail = [&](size_t i, uint8_t lo = 0x80, uint8_t hi = 0xBF) { return byte(i) >= lo && byte(i) <= hi; };
  uint8_t b = byte(at);
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return tail(at + 1) ? 2 : 0;
  if (b >= 0xE0 && b <= 0xEF) {
    // After E0 a second byte below A0 would be an overlong form; after ED one above 9F would
    // encode a surrogate (U+D800 to U+DFFF).
    uint8_t lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
    return tail(at + 1, lo, hi) && tail(at + 2) ? 3 : 0;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    // F0 needs 90 or more to rule out overlong forms, F4 at most 8F to stay within U+10FFFF.
    uint8_t lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
    return tail(at + 1, lo, hi) && tail(at + 2) && tail(at + 3) ? 4 : 0;
  }
  return 0;
}

void AppendDump(std::string& out, const nlohmann::json& j) {
  out += j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::vector<size_t> KeyOrder(const std::vector<std::string_view>& keys) {
  std::vector<size_t> order(keys.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stability keeps equal keys in input order, so the last of each group is the latest one given:
  // b, a, b sorts to positions 1, 0, 2 and yields 1, 2.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  std::vector<size_t> last;
  for (size_t i = 0; i < order.size(); ++i)
    if (i + 1 == order.size() || keys[order[i + 1]] != keys[order[i]]) last.push_back(order[i]);
  return last;
}

void AppendJsonString(std::string& out, std::string_view text) {
  size_t mark = out.size();
  out += '"';
  for (size_t at = 0; at < text.size();) {
    // the run of characters that stand as they are, appended at once
    size_t run = at;
    while (run < text.size()) {
      auto b = uint8_t(text[run]);
      if (b >= 0x80) {
        size_t n = Utf8Length(text, run);
        if (n == 0) break;
        run += n;
      } else if (b < 0x20 || b == '"' || b == '\\') {
        break;
      } else {
        ++run;
      }
    }
    out.append(text.data() + at, run - at);
    if (run == text.size()) break;
    char c = text[run];
    if (uint8_t(c) >= 0x80) {  // not UTF-8: the library's own replacement rules, exactly
      // The dump writes the whole string with its quotes, so the opening quote and everything
      // appended since must go first.
      out.resize(mark);
      return AppendDump(out, std::string(text));
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        static const char* kHex = "0123456789abcdef";
        out += "\\u00";
        out += kHex[uint8_t(c) >> 4];
        out += kHex[uint8_t(c) & 15];
      }
    }
    at = run + 1;
  }
  out += '"';
}

void AppendJsonValue(std::string& out, int64_t v) {
  char buf[24];
  auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  out.append(buf, end);
}
void AppendJsonValue(std::string& out, int v) { AppendJsonValue(out, int64_t(v)); }
void AppendJsonValue(std::string& out, double v) { AppendDump(out, ToJsonValue(v)); }
void AppendJsonValue(std::string& out, bool v) { out += v ? "true" : "false"; }
void AppendJsonValue(std::string& out, const std::string& v) { AppendJsonString(out, v); }
void AppendJsonValue(std::string& out, const Decimal& v) { AppendJsonString(out, v.ToString()); }
void AppendJsonValue(std::string& out, const datetime::Date& v) {
  if (v.IsZero()) {
    out += "null";
  } else {
    AppendJsonString(out, v.Format());
  }
}
void AppendJsonValue(std::string& out, const datetime::Datetime& v) {
  if (v.IsZero()) {
    out += "null";
  } else {
    AppendJsonString(out, v.Format());
  }
}

void AppendJsonValue(std::string& out, const Value& v) {
  std::visit(
      [&](const auto& x) {
        // A monostate has no overload of its own; it would convert back to a Value and call this
        // function again without end.
        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::monostate>) {
          out += "null";
        } else {
          AppendJsonValue(out, x);
        }
      },
      v);
}

}  // namespace cv::dal::detail
