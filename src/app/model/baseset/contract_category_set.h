#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::baseset {

// One node of the contract category tree; the root row, id 0, comes with the database.
struct ContractCategorySet {
  int64_t Id = 0;
  std::string CategoryName;
  std::string Pyjm;      // upper-case pinyin initials of the name
  int64_t Pid = 0;       // the parent's id; 0 under the root
  int64_t Haschild = 0;  // 1 while the node has children

  static constexpr const char* kTable = "contract_category_set";
  static const dal::Fields<ContractCategorySet>& fields();
};

}  // namespace cv::model::baseset
