#pragma once
// The number format of each cell style (styles.xml: cellXfs and numFmts).
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/excel/number_format.h"
#include "framework/result.h"

namespace cv::excel {

class ByteBudget;
class ZipArchive;

// The longest number format code read, in characters; the spreadsheet program itself
// writes none longer, and a parsed code keeps some 80 bytes a character.
inline constexpr std::uint32_t kMaxFormatChars = 255;

class CellStyles {
 public:
  // Reads the styles part at path and parses the workbook's own number formats once, so
  // that styles sharing one keep it once. What it keeps is taken from structure
  // (TooMuchStructureMessage when it runs out); a format code longer than kMaxFormatChars
  // is refused (TooLongFormatMessage). Errors when the part is malformed.
  static Result<CellStyles> Read(const ZipArchive& archive, std::string_view path, ByteBudget& budget,
                                 ByteBudget& structure);

  // The number format id of cell style index; 0 (General) for an unknown style.
  std::uint32_t FormatId(std::size_t style_index) const;
  // The workbook's own format of that id; null when it has none.
  const NumberFormat* Custom(std::uint32_t id) const;

 private:
  friend class StylesHandler;
  std::vector<std::uint32_t> format_ids_;                   // per cellXfs entry
  std::unordered_map<std::uint32_t, NumberFormat> custom_;  // numFmtId -> its parsed formatCode
};

}  // namespace cv::excel
