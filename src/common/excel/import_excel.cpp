/*
 * Turns cell text into field values. Replaced swaps a label for the value that a list pairs it
 * with, and the Store overloads convert text to the type of their target. A failed conversion is
 * not reported: the target gets a fallback value.
 */
#include "common/excel/import_excel.h"

#include <algorithm>
#include <charconv>

namespace cv::excel {

bool IsContain(const std::vector<std::string>& list, std::string_view text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

namespace detail {

std::string Replaced(std::string text, const std::string& replace) {
  size_t start = 0;
  // With "0_No,1_Yes" the text "Yes" becomes "1". Later items test the text as earlier ones left
  // it, so their order matters: "a_b,c_a" turns "b" into "c".
  while (start <= replace.size()) {
    size_t end = replace.find(',', start);
    if (end == std::string::npos) end = replace.size();
    std::string_view item(replace.data() + start, end - start);
    size_t sep = item.find('_');
    if (sep != std::string_view::npos && text == item.substr(sep + 1)) text = std::string(item.substr(0, sep));
    start = end + 1;
  }
  return text;
}

void Store(const std::string& text, bool& out) {
  out = text == "1" || text == "t" || text == "T" || text == "TRUE" || text == "true" || text == "True";
}

void Store(const std::string& text, int64_t& out) {
  std::string_view t = text;
  // from_chars does not accept a leading plus sign.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int64_t v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be a number, so "12.5" gives 0. This comes before the range test: too many
  // digits saturate only when nothing follows them.
  if (t.empty() || ptr != t.data() + t.size()) {
    out = 0;
  } else if (ec == std::errc::result_out_of_range) {
    out = t.front() == '-' ? INT64_MIN : INT64_MAX;
  } else {
    out = ec == std::errc() ? v : 0;
  }
}

void Store(const std::string& text, int& out) {
  int64_t wide = 0;
  Store(text, wide);
  // Text beyond the range of int lands on its nearest limit: "3000000000" gives 2147483647.
  out = int(std::clamp<int64_t>(wide, INT32_MIN, INT32_MAX));
}

void Store(const std::string& text, std::string& out) { out = text; }

}  // namespace detail
}  // namespace cv::excel
