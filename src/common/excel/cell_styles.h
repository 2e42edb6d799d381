#pragma once
// The number format of each cell style (styles.xml: cellXfs and numFmts).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/result.h"

namespace cv::excel {

class ByteBudget;
class ZipArchive;

class CellStyles {
 public:
  // Reads the styles part at path; errors when it is malformed.
  static Result<CellStyles> Read(const ZipArchive& archive, std::string_view path, ByteBudget& budget);

  std::size_t size() const { return format_ids_.size(); }
  // The format code that cell style index shows its numbers with: the workbook's own
  // code for that id, else the built-in one, else "General" (also for an unknown style).
  std::string_view FormatCode(std::size_t style_index) const;

 private:
  friend class StylesHandler;
  std::vector<std::uint32_t> format_ids_;                  // per cellXfs entry
  std::unordered_map<std::uint32_t, std::string> custom_;  // numFmtId -> formatCode
};

}  // namespace cv::excel
