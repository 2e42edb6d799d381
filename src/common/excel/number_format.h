#pragma once
// A number format as the spreadsheet program applies it: the text a cell displays for
// its number, or for its text.
#include <string>
#include <string_view>

#include "common/excel/format_code.h"

namespace cv::excel {

class NumberFormat {
 public:
  // Reads code (unknown parts are kept as literal text).
  static NumberFormat Parse(std::string_view code);

  // value as the format shows it. Date and time sections read value as a serial day in
  // the workbook's date system; a serial no date can show (negative, past 9999) falls
  // back to General.
  std::string Format(double value, bool date1904) const;

  // text as the format shows it: through the format's @ section when it has one.
  std::string FormatText(std::string_view text) const;

  // The memory the parsed format keeps: its sections, tokens and their texts.
  std::size_t HeldBytes() const;

 private:
  const FormatSection* SectionFor(double value, bool& drop_sign) const;
  FormatCode code_;
  bool general_ = false;
};

}  // namespace cv::excel
