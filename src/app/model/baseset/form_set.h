/*
 * Holds a contract form as an id and a text, along with its table name.
 */
#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::baseset {

// One contract form.
struct FormSet {
  int64_t Id = 0;
  std::string Form;

  static constexpr const char* kTable = "form_set";
  static const dal::Fields<FormSet>& fields();
};

}  // namespace cv::model::baseset
