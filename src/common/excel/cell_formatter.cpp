#include "common/excel/cell_formatter.h"

#include <charconv>
#include <cmath>

#include "common/excel/builtin_formats.h"
#include "common/excel/cell_styles.h"
#include "common/excel/number_format.h"
#include "common/excel/shared_strings.h"

namespace cv::excel {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() &&
         (text.front() == ' ' || text.front() == '\n' || text.front() == '\t' || text.front() == '\r')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

CellFormatter::CellFormatter(const SharedStrings* strings, const CellStyles* styles, bool date1904)
    : strings_(strings),
      styles_(styles),
      date1904_(date1904),
      general_(std::make_unique<NumberFormat>(NumberFormat::Parse("General"))) {}

CellFormatter::~CellFormatter() = default;

const NumberFormat& CellFormatter::FormatOf(std::size_t style) {
  std::uint32_t id = styles_ ? styles_->FormatId(style) : 0;
  if (const NumberFormat* custom = styles_ ? styles_->Custom(id) : nullptr) return *custom;
  std::string_view code = BuiltinFormatCode(id);
  if (id == 0 || code.empty()) return *general_;
  std::unique_ptr<NumberFormat>& builtin = builtins_[id];
  if (!builtin) builtin = std::make_unique<NumberFormat>(NumberFormat::Parse(code));
  return *builtin;
}

// The whole trimmed value must be an index: "12" is looked up, while "12x", "-1" and blank text
// give nothing, as does an index past the table.
std::optional<std::string_view> CellFormatter::Shared(std::string_view value) const {
  std::size_t index = 0;
  std::string_view digits = Trimmed(value);
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (error != std::errc() || end != digits.data() + digits.size() || !strings_ || index >= strings_->size()) {
    return std::nullopt;
  }
  return strings_->At(index);
}

std::size_t CellFormatter::SourceSize(std::string_view t, std::string_view value) const {
  if (t != "s") return value.size();
  auto shared = Shared(value);
  return shared ? shared->size() : 0;
}

bool CellFormatter::Text(std::string_view t, std::string_view value, std::size_t style, std::string& out) {
  if (t == "s") {
    auto shared = Shared(value);
    if (!shared) return false;
    out = FormatOf(style).FormatText(*shared);
    return true;
  }
  if (t == "str" || t == "inlineStr") {
    out = FormatOf(style).FormatText(value);
    return true;
  }
  if (t == "b") {
    std::string_view v = Trimmed(value);
    out = v.empty() ? "" : v == "0" || v == "false" ? "FALSE" : "TRUE";
    return true;
  }
  if (t == "e" || t == "d") {
    out = value;  // error values, and ISO dates of strict files, show as stored
    return true;
  }
  std::string_view number = Trimmed(value);
  if (number.empty()) {
    out.clear();
    return true;
  }
  double v = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), v);
  // from_chars also reads "inf" and "nan", which no number format can show, so those fall back to
  // the stored text too.
  if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(v)) {
    out = value;
    return true;
  }
  out = FormatOf(style).Format(v, date1904_);
  return true;
}

}  // namespace cv::excel
