/*
 * Holds a performance mode as an id and a text, with the table that stores it.
 */
#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::baseset {

// One performance mode.
struct PerformanceSet {
  int64_t Id = 0;
  std::string Performance;

  static constexpr const char* kTable = "performance_set";
  static const dal::Fields<PerformanceSet>& fields();
};

}  // namespace cv::model::baseset
