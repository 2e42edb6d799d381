/*
 * Fills in the alignments a caller left empty and builds the shared list layout. That layout sets
 * no header alignments, so they stay empty until setDefaults runs on it and makes them "center".
 */
#include "common/utils/export_options.h"

namespace cv::utils {

void ExportOptions::setDefaults() {
  if (HeaderAlignH.empty()) HeaderAlignH = "center";
  if (HeaderAlignV.empty()) HeaderAlignV = "center";
  if (DataAlignH.empty()) DataAlignH = "left";
  if (DataAlignV.empty()) DataAlignV = "center";
}

ExportOptions StandardExportOptions() {
  ExportOptions o;
  o.HeaderRowHeight = 20;
  o.DataRowHeight = 18;
  o.HeaderFontSize = 12;
  o.DataFontSize = 12;
  o.HeaderBgColor = "#E7E7ED";
  o.HeaderFontColor = "#000000";
  o.DataBgColorEven = "#F2F2F2";
  o.DataBgColorOdd = "#FFFFFF";
  o.EnableStripe = true;
  o.DefaultColumnWidth = 15;
  o.DataAlignH = "center";
  o.DataAlignV = "center";
  return o;
}

}  // namespace cv::utils
