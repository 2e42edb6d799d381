#pragma once
// What the data-clearing page sends: which kinds of data to clear, and a date range.
#include <string>

#include "framework/dal/record.h"

namespace cv::dto::database {

// A missing key is false.
struct ClearRequest {
  bool IsStatus = false;
  bool IsForm = false;
  bool IsPerformance = false;
  bool IsPayment = false;
  bool IsCurrencytype = false;
  bool IsLiableDepartment = false;
  bool IsLiableParty = false;
  bool IsSalesperson = false;
  bool IsProjectType = false;
  bool IsCategory = false;
  bool IsPartner = false;
  bool IsPartnerManagement = false;
  bool IsContract = false;
  bool IsPaymentInfo = false;
  bool IsExecutionInfo = false;
  bool IsAmendmentInfo = false;
  bool IsBreachInfo = false;
  bool IsClaimInfo = false;
  bool IsUsers = false;
  bool IsRole = false;
  bool IsOperLog = false;
  bool IsLoginLog = false;

  static const dal::Fields<ClearRequest>& fields();
};

// The dates as yyyy-mm-dd; a missing key is empty or false.
struct ClearByDateRequest {
  std::string StartDate;
  std::string EndDate;
  bool IsContractByDate = false;
  bool IsPaymentInfoByDate = false;
  bool IsExecutionInfoByDate = false;
  bool IsAmendmentInfoByDate = false;
  bool IsBreachInfoByDate = false;
  bool IsClaimInfoByDate = false;

  static const dal::Fields<ClearByDateRequest>& fields();
};

}  // namespace cv::dto::database
