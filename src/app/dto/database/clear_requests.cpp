/*
 * Maps the switches of the data-clearing page onto two records, one for clearing by kind and one
 * for clearing within a date range. Each table is a function-local static: the first call builds
 * it, C++ guards that build against concurrent callers, and later calls return the same object. A
 * new switch needs both a member in the header and an entry here; without the entry its key has no
 * route into the record and the member keeps its false default.
 */
#include "app/dto/database/clear_requests.h"

namespace cv::dto::database {

const dal::Fields<ClearRequest>& ClearRequest::fields() {
  using R = ClearRequest;
  // Each key is the member's name with a small first letter, so isCurrencytype keeps its small t;
  // isCurrencyType would have no entry here.
  static const dal::Fields<R> f{{"", "isStatus", &R::IsStatus},
                                {"", "isForm", &R::IsForm},
                                {"", "isPerformance", &R::IsPerformance},
                                {"", "isPayment", &R::IsPayment},
                                {"", "isCurrencytype", &R::IsCurrencytype},
                                {"", "isLiableDepartment", &R::IsLiableDepartment},
                                {"", "isLiableParty", &R::IsLiableParty},
                                {"", "isSalesperson", &R::IsSalesperson},
                                {"", "isProjectType", &R::IsProjectType},
                                {"", "isCategory", &R::IsCategory},
                                {"", "isPartner", &R::IsPartner},
                                {"", "isPartnerManagement", &R::IsPartnerManagement},
                                {"", "isContract", &R::IsContract},
                                {"", "isPaymentInfo", &R::IsPaymentInfo},
                                {"", "isExecutionInfo", &R::IsExecutionInfo},
                                {"", "isAmendmentInfo", &R::IsAmendmentInfo},
                                {"", "isBreachInfo", &R::IsBreachInfo},
                                {"", "isClaimInfo", &R::IsClaimInfo},
                                {"", "isUsers", &R::IsUsers},
                                {"", "isRole", &R::IsRole},
                                {"", "isOperLog", &R::IsOperLog},
                                {"", "isLoginLog", &R::IsLoginLog}};
  return f;
}

const dal::Fields<ClearByDateRequest>& ClearByDateRequest::fields() {
  using R = ClearByDateRequest;
  // The switches carry the suffix ByDate in their keys, so the isContract of a ClearRequest body
  // sets nothing here. Both dates are bound as text.
  static const dal::Fields<R> f{{"", "startDate", &R::StartDate},
                                {"", "endDate", &R::EndDate},
                                {"", "isContractByDate", &R::IsContractByDate},
                                {"", "isPaymentInfoByDate", &R::IsPaymentInfoByDate},
                                {"", "isExecutionInfoByDate", &R::IsExecutionInfoByDate},
                                {"", "isAmendmentInfoByDate", &R::IsAmendmentInfoByDate},
                                {"", "isBreachInfoByDate", &R::IsBreachInfoByDate},
                                {"", "isClaimInfoByDate", &R::IsClaimInfoByDate}};
  return f;
}

}  // namespace cv::dto::database
