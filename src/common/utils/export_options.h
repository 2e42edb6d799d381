#pragma once
// The layout of an exported workbook: heights, fonts, colours, stripes, widths and the
// columns that get a red title or masked cells.
#include <string>
#include <vector>

namespace cv::utils {

// Heights and font sizes in points, widths in the workbook's column-width units, colours as
// "#" and six hexadecimal digits. The member defaults are those of a new exporter.
struct ExportOptions {
  double HeaderRowHeight = 25;  // the title row is 1.5 times this
  double DataRowHeight = 20;
  double HeaderFontSize = 12;  // the title font is 1.2 times this
  double DataFontSize = 10;
  std::string HeaderBgColor = "#366092";
  std::string HeaderFontColor = "#FFFFFF";
  std::string DataBgColorEven = "#F2F2F2";  // 2nd, 4th, ... data row when striping
  std::string DataBgColorOdd = "#FFFFFF";   // 1st, 3rd, ... data row; every row otherwise
  std::vector<double> ColumnWidths;         // columns 1, 2, ...; then DefaultColumnWidth
  double DefaultColumnWidth = 15;
  bool EnableStripe = false;
  std::string HeaderAlignH;                // "" counts as "center"
  std::string HeaderAlignV;                // "" counts as "center"
  std::string DataAlignH;                  // "" counts as "left"
  std::string DataAlignV;                  // "" counts as "center"
  std::vector<std::string> RedFontFields;  // field names whose header cell is red
  std::vector<std::string> ExcludeFields;  // member names that tag-built columns leave out
  std::string WatermarkText;               // a merged red line above the header when set
  std::vector<std::string> MaskFields;     // field names whose data cells are masked

  // Writes the alignment defaults into the empty alignment fields.
  void setDefaults();
};

// The one layout that every list export of the system passes: header 20 high, data 18,
// fonts 12, header fill "#E7E7ED" with black text, striped rows, centred data cells.
// ColumnWidths, RedFontFields and ExcludeFields stay empty for the caller to set.
ExportOptions StandardExportOptions();

}  // namespace cv::utils
