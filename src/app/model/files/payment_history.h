#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::files {

// Money received or paid under a contract; linked to it by Htbh.
struct PaymentHistory {
  int64_t Id = 0;
  std::string Htbh;
  std::string Sfbh;
  std::string Jsfs;
  Decimal Fpje;  // invoiced
  Decimal Sjje;  // actually received or paid
  datetime::Date Sfrq;
  std::string Remarks;
  std::string Lrr;
  datetime::Date Lrrq;
  std::string Xgr;
  datetime::Date Xgrq;

  static constexpr const char* kTable = "payment_history";
  static const dal::Fields<PaymentHistory>& fields();
};

}  // namespace cv::model::files
