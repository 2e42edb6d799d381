#pragma once
// How one record field shows in an exported cell.
#include "framework/dal/value.h"

namespace cv::utils {

// The cell value of a field: none, false, the double 0, an unset Date or Datetime and a
// zero decimal give ""; true gives "是"; a Date gives yyyy-mm-dd text, a Datetime
// yyyy-mm-dd hh:mm:ss text; other decimals, doubles, integers (0 included) and texts are
// returned unchanged.
dal::Value FormatExportValue(const dal::Value& v);

}  // namespace cv::utils
