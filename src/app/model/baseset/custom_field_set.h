#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::baseset {

// The label of one free contract field (zdy1 to zdy6); rows come only with the database.
struct CustomFieldSet {
  int64_t Id = 0;
  std::string FieldName;  // the field key, as the column layouts name it
  std::string OldName;    // the default label
  std::string NewName;    // the label in use

  static constexpr const char* kTable = "custom_field_set";
  static const dal::Fields<CustomFieldSet>& fields();
};

}  // namespace cv::model::baseset
