/*
 * Turns a Range header and a file size into an offset and length by peeling off the unit,
 * splitting at the dash and clamping to the file. Text it cannot read falls back to the whole
 * file, while a readable range with no bytes to give is unsatisfiable.
 */
#include "framework/http/byte_range.h"

#include <charconv>
#include <limits>
#include <optional>

#include "framework/http/text.h"

namespace cv::http {

namespace {

// Digits only; a number too large for 64 bits reads as the largest (past any file's end).
std::optional<std::uint64_t> Number(std::string_view text) {
  text = TrimBlanks(text);
  // Checked first because from_chars would accept "12x" as 12.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // On overflow from_chars leaves value at 0, which would turn a huge suffix into an empty one.
  if (error == std::errc::result_out_of_range) return std::numeric_limits<std::uint64_t>::max();
  return value;
}

}  // namespace

RangeChoice ChooseRange(std::string_view header, std::uint64_t size) {
  constexpr std::string_view kUnit = "bytes=";
  header = TrimBlanks(header);
  if (header.size() <= kUnit.size() || !EqualsIgnoreCase(header.substr(0, kUnit.size()), kUnit)) return {};
  std::string_view spec = header.substr(kUnit.size());
  size_t dash = spec.find('-');
  if (spec.find(',') != std::string_view::npos || dash == std::string_view::npos) return {};
  std::string_view first = TrimBlanks(spec.substr(0, dash)), last = TrimBlanks(spec.substr(dash + 1));
  if (first.empty()) {  // the last N bytes
    auto suffix = Number(last);
    if (!suffix) return {};
    if (*suffix == 0 || size == 0) return {RangeChoice::kUnsatisfiable};
    std::uint64_t length = std::min(*suffix, size);
    // With size 1000, "-100" gives offset 900, length 100.
    return {RangeChoice::kPart, {size - length, length}};
  }
  auto start = Number(first);
  auto end = last.empty() ? std::optional<std::uint64_t>(std::numeric_limits<std::uint64_t>::max()) : Number(last);
  if (!start || !end || *end < *start) return {};
  // Also rules out size 0, so size - 1 below cannot wrap.
  if (*start >= size) return {RangeChoice::kUnsatisfiable};
  std::uint64_t stop = std::min(*end, size - 1);
  // Both ends are inclusive: "0-99" of 50 bytes stops at 49, length 50.
  return {RangeChoice::kPart, {*start, stop - *start + 1}};
}

}  // namespace cv::http
