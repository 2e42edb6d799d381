#pragma once
// One slice of a contract chart: a reference name (or "未设置", "其他"), its contracts and
// their share of all counted contracts.
#include <cstdint>
#include <string>

namespace cv::dto::files {

struct ChartStatResponse {
  std::string Name;
  int64_t Count = 0;
  double Percentage = 0;  // Count / all × 100, in full precision
};

}  // namespace cv::dto::files
