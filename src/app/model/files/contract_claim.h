#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::files {

// A claim under a contract.
struct ContractClaim {
  int64_t Id = 0;
  std::string Htbh;
  std::string Spbh;
  datetime::Date Sprq;
  std::string Spyj;
  std::string Spfs;
  double Spje = 0;  // a plain number, unlike contract amounts
  std::string Spyy;
  std::string Remarks;
  std::string Lrr;
  datetime::Date Lrrq;
  std::string Xgr;
  datetime::Date Xgrq;

  static constexpr const char* kTable = "contract_claim";
  static const dal::Fields<ContractClaim>& fields();
};

}  // namespace cv::model::files
