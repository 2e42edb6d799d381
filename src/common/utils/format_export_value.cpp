/*
 * Turns field values into cell values, one overload per type. Texts, dates and blanks share a
 * helper that writes into the cell's existing string, and the variant form dispatches to the same
 * overloads.
 */
#include "common/utils/format_export_value.h"

#include <string_view>

namespace cv::utils {

namespace {

void PutText(std::string_view text, dal::Value& cell) {
  if (auto s = std::get_if<std::string>(&cell)) {
    s->assign(text);
  } else {
    cell = std::string(text);
  }
}

}  // namespace

void PutExportValue(int64_t v, dal::Value& cell) { cell = v; }
void PutExportValue(int v, dal::Value& cell) { cell = int64_t(v); }
void PutExportValue(double v, dal::Value& cell) {
  // Negative zero compares equal to 0, so it is blank too; 0.5 stays a number.
  if (v == 0) return PutText("", cell);
  cell = v;
}
void PutExportValue(bool v, dal::Value& cell) { PutText(v ? "是" : "", cell); }
void PutExportValue(const std::string& v, dal::Value& cell) { PutText(v, cell); }
void PutExportValue(const Decimal& v, dal::Value& cell) {
  if (v.IsZero()) return PutText("", cell);
  cell = v;
}
void PutExportValue(const datetime::Date& v, dal::Value& cell) { PutText(v.Format(), cell); }
void PutExportValue(const datetime::Datetime& v, dal::Value& cell) { PutText(v.Format(), cell); }

dal::Value FormatExportValue(const dal::Value& v) {
  // Starting from empty text makes a monostate, which the visitor skips, come out as "".
  dal::Value cell = std::string();
  std::visit(
      [&](const auto& x) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(x)>, std::monostate>) PutExportValue(x, cell);
      },
      v);
  return cell;
}

}  // namespace cv::utils
