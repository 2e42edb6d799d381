/*
 * Holds a contract status as an id and a text, with the table that stores it.
 */
#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::baseset {

// One contract status.
struct StatusSet {
  int64_t Id = 0;
  std::string Status;

  static constexpr const char* kTable = "status_set";
  static const dal::Fields<StatusSet>& fields();
};

}  // namespace cv::model::baseset
