#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::files {

// The master contract record. Sub-records find it by its number Htbh, attachments by Id.
// Picked reference values are kept as their text, tree values as the names from the top
// down joined by "/", so renaming a list entry never changes a contract.
struct Contract {
  int64_t Id = 0;
  std::string Htbh;
  std::string Htmc;
  std::string Htfl;
  std::string Sfklx;  // "收款" or "付款"
  Decimal Htje;
  std::string MoneyType;
  std::string Jsfs;
  datetime::Date Htqdrq;
  std::string Htzt;
  std::string Ssxm;
  std::string Htxs;
  std::string Htzxfs;
  std::string Zrbm;
  std::string Zrr;
  std::string Htbd;
  datetime::Date StartDate;
  datetime::Date EndDate;
  std::string Htjf;
  std::string HtjfFzr;
  std::string Htyf;
  std::string HtyfFzr;
  std::string Htzynr;
  std::string Htycqk;
  std::string Swhtwz;
  bool Htsfgd = false;
  std::string Ywy;
  datetime::Date Htlrrq;
  std::string Lrr;
  std::string Xgr;
  datetime::Date Htxgrq;
  std::string Remarks;
  std::string Zdy1;
  std::string Zdy2;
  std::string Zdy3;
  std::string Zdy4;
  std::string Zdy5;
  std::string Zdy6;

  static constexpr const char* kTable = "contract";
  static const dal::Fields<Contract>& fields();
};

}  // namespace cv::model::files
