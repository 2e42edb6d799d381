/*
 * Declares the value type for one breach row: the members hold the data, kTable names the table
 * and fields() ties members to columns, so a new stored member also needs an entry there.
 */
#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::files {

// A breach of contract.
struct ContractBreach {
  int64_t Id = 0;
  std::string Htbh;
  std::string Wybh;
  std::string Dfdsr;
  std::string Htjd;
  double Wyje = 0;  // a plain number, unlike contract amounts
  std::string Wyyy;
  std::string Clcx;
  std::string Cljg;
  datetime::Date Wyksrq;
  datetime::Date Wyjsrq;
  std::string Remarks;
  std::string Lrr;
  datetime::Date Lrrq;
  std::string Xgr;
  datetime::Date Xgrq;

  static constexpr const char* kTable = "contract_breach";
  static const dal::Fields<ContractBreach>& fields();
};

}  // namespace cv::model::files
