#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::files {

// One column of a list or export layout; its JSON keys are the member names.
struct FieldshowSet {
  int64_t Id = 0;
  std::string TName;      // the layout: "contract" for the contract list
  std::string FieldName;  // the column shown, by its JSON key
  std::string FName;      // display name
  bool IsShow = false;
  int64_t FWidth = 0;
  int64_t IndexId = 0;  // position, ascending
  std::string Align;

  static constexpr const char* kTable = "fieldshow";
  static const dal::Fields<FieldshowSet>& fields();
};

}  // namespace cv::model::files
