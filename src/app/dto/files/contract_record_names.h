#pragma once
// The request records of the five kinds of contract record by their own names: a create or
// update body is the record itself, a list or export request the one every kind shares.
#include "app/dto/files/contract_record_requests.h"
#include "app/model/files/contract_amendment.h"
#include "app/model/files/contract_breach.h"
#include "app/model/files/contract_claim.h"
#include "app/model/files/contract_execution.h"
#include "app/model/files/payment_history.h"

namespace cv::dto::files {

using SavePaymentHistory = model::files::PaymentHistory;
using PaymentHistoryListRequest = ContractRecordListRequest;
using PaymentHistoryExportRequest = ContractRecordExportRequest;
using SaveContractExecution = model::files::ContractExecution;
using ContractExecutionListRequest = ContractRecordListRequest;
using ContractExecutionExportRequest = ContractRecordExportRequest;
using SaveContractAmendment = model::files::ContractAmendment;
using ContractAmendmentListRequest = ContractRecordListRequest;
using ContractAmendmentExportRequest = ContractRecordExportRequest;
using SaveContractBreach = model::files::ContractBreach;
using ContractBreachListRequest = ContractRecordListRequest;
using ContractBreachExportRequest = ContractRecordExportRequest;
using SaveContractClaim = model::files::ContractClaim;
using ContractClaimListRequest = ContractRecordListRequest;
using ContractClaimExportRequest = ContractRecordExportRequest;

}  // namespace cv::dto::files
