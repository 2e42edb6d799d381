/*
 * Walks the text separator by separator, hands each piece to a strict parser and collects the
 * numbers. The first piece that fails ends the walk, and its status is returned in place of the
 * numbers read so far.
 */
#include "common/utils/int_slice.h"

#include <charconv>
#include <string>
#include <system_error>

namespace cv::utils {
namespace {

Result<int64_t> ParsePiece(std::string_view piece) {
  auto fail = [&](const char* reason) { return Status::Error(std::string(piece) + "转换失败：" + reason); };
  std::string_view digits = piece;
  // One sign is set aside for the digit check, so a lone "-" and a doubled sign are refused: for
  // "+-5" from_chars would start after the plus and accept "-5".
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty()) return fail("无效的整数格式");
  for (char ch : digits) {
    if (ch < '0' || ch > '9') return fail("无效的整数格式");
  }
  // from_chars takes "-" but not "+": start after a plus sign.
  const char* first = piece.front() == '+' ? piece.data() + 1 : piece.data();
  int64_t value = 0;
  auto [end, ec] = std::from_chars(first, piece.data() + piece.size(), value);
  if (ec == std::errc::result_out_of_range) return fail("数值超出范围");
  if (ec != std::errc() || end != piece.data() + piece.size()) return fail("无效的整数格式");
  return value;
}

}  // namespace

Result<std::vector<int64_t>> StringToIntSlice(std::string_view s, std::string_view sep) {
  std::vector<int64_t> out;
  if (s.empty()) return out;
  while (true) {
    // find("") would match at 0 and the loop would not advance, hence the special case.
    size_t at = sep.empty() ? std::string_view::npos : s.find(sep);
    Result<int64_t> value = ParsePiece(s.substr(0, at));
    if (!value) return value.status();
    out.push_back(*value);
    if (at == std::string_view::npos) break;
    // After a trailing separator an empty piece remains: "1,2," reads 1 and 2, then fails on "".
    s.remove_prefix(at + sep.size());
  }
  return out;
}

}  // namespace cv::utils
