/*
 * Gives each instantiation of the record service a plain name and a factory, so callers need not
 * spell out the template. The names are aliases, not new classes: PaymentHistoryService and
 * ContractRecordService<PaymentHistory> are one type and overloads cannot tell them apart. Each
 * factory returns a service by value, bound to the application database.
 */
#pragma once
// The five kinds of contract record by their own names: one engine (contract_record_service.h)
// over each kind's description (contract_record_kinds.cpp).
#include "app/dto/files/contract_record_names.h"
#include "app/model/files/contract_amendment.h"
#include "app/model/files/contract_breach.h"
#include "app/model/files/contract_claim.h"
#include "app/model/files/contract_execution.h"
#include "app/model/files/payment_history.h"
#include "app/service/files/contract_record_service.h"

namespace cv::service::files {

using PaymentHistoryService = ContractRecordService<model::files::PaymentHistory>;
// inline is required because the body sits in a header that several source files may include;
// without it the linker would find duplicate definitions.
inline PaymentHistoryService NewPaymentHistoryService() {
  return NewContractRecordService<model::files::PaymentHistory>();
}
using ContractExecutionService = ContractRecordService<model::files::ContractExecution>;
inline ContractExecutionService NewContractExecutionService() {
  return NewContractRecordService<model::files::ContractExecution>();
}
using ContractAmendmentService = ContractRecordService<model::files::ContractAmendment>;
inline ContractAmendmentService NewContractAmendmentService() {
  return NewContractRecordService<model::files::ContractAmendment>();
}
using ContractBreachService = ContractRecordService<model::files::ContractBreach>;
inline ContractBreachService NewContractBreachService() {
  return NewContractRecordService<model::files::ContractBreach>();
}
using ContractClaimService = ContractRecordService<model::files::ContractClaim>;
inline ContractClaimService NewContractClaimService() {
  return NewContractRecordService<model::files::ContractClaim>();
}

}  // namespace cv::service::files
