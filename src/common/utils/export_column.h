#pragma once
// One column of an exported workbook, as every export declares it.
#include <string>

namespace cv::utils {

struct ExportColumn {
  std::string title;
  std::string field;  // where its cells come from: a record's field name, a map row's key
  double width = 15;
};

}  // namespace cv::utils
