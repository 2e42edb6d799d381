#pragma once
// The endpoints of the five kinds of contract record by their own names: one controller
// over each kind's description. Each kind's number proposal (GetSfbhAutoSet of the payments,
// and the like) is GetNumberAutoSet under the kind's proposalRoute.
#include "app/controller/files/contract_record_controller.h"
#include "app/model/files/contract_amendment.h"
#include "app/model/files/contract_breach.h"
#include "app/model/files/contract_claim.h"
#include "app/model/files/contract_execution.h"
#include "app/model/files/payment_history.h"

namespace cv::controller::files {

using PaymentHistoryController = ContractRecordController<model::files::PaymentHistory>;
using ContractExecutionController = ContractRecordController<model::files::ContractExecution>;
using ContractAmendmentController = ContractRecordController<model::files::ContractAmendment>;
using ContractBreachController = ContractRecordController<model::files::ContractBreach>;
using ContractClaimController = ContractRecordController<model::files::ContractClaim>;

}  // namespace cv::controller::files
