#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::baseset {

// One salesperson with the pinyin initials of the name.
struct SalespersonSet {
  int64_t Id = 0;
  std::string Salesperson;
  std::string Pyjm;

  static constexpr const char* kTable = "salesperson_set";
  static const dal::Fields<SalespersonSet>& fields();
};

}  // namespace cv::model::baseset
