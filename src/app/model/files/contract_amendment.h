#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::files {

// A change of one contract item, with the value before and after.
struct ContractAmendment {
  int64_t Id = 0;
  std::string Htbh;
  std::string Bgbh;
  datetime::Date Sqrq;
  std::string Sqr;
  std::string Bgxm;  // the item changed, by its label
  std::string Bgq;
  std::string Bgh;
  std::string Bgsm;
  datetime::Date Bgrq;
  std::string Pzr;
  datetime::Date Pzrq;
  std::string Remarks;
  std::string Lrr;
  datetime::Date Lrrq;
  std::string Xgr;
  datetime::Date Xgrq;

  static constexpr const char* kTable = "contract_amendment";
  static const dal::Fields<ContractAmendment>& fields();
};

}  // namespace cv::model::files
