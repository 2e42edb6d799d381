#pragma once
#include <cstdint>
#include <string>

#include "app/model/files/fieldshow_set.h"
#include "framework/dal/record.h"

namespace cv::dto::files {

// A column-layout row as the layout endpoints read and send it; the last three fields are
// request-only and empty on rows read from the table.
struct FieldShowStruct {
  int64_t Id = 0;
  std::string TName;
  std::string FieldName;
  std::string FName;
  bool IsShow = false;
  int64_t FWidth = 0;
  int64_t IndexId = 0;
  std::string Align;
  bool IsModify = false;
  std::string OldName;
  std::string NewName;

  static constexpr const char* kTable = model::files::FieldshowSet::kTable;
  static const dal::Fields<FieldShowStruct>& fields();
};

}  // namespace cv::dto::files
