#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::files {

// How a contract is carried out; linked to its contract by Htbh.
struct ContractExecution {
  int64_t Id = 0;
  std::string Htbh;
  datetime::Date Zxrq;
  std::string Htzxqksm;
  std::string Zxjd;
  std::string Zrr;
  std::string Lrr;
  datetime::Date Lrrq;
  std::string Xgr;
  datetime::Date Xgrq;

  static constexpr const char* kTable = "contract_execution";
  static const dal::Fields<ContractExecution>& fields();
};

}  // namespace cv::model::files
