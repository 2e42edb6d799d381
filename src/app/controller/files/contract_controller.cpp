#include "app/controller/files/contract_controller.h"

#include "app/controller/list_endpoint.h"
#include "app/service/files/contract_service.h"

namespace cv::controller::files {

using service::files::NewContractService;

void ContractController::List(http::Context& ctx) const {
  AnswerList<dto::files::ContractListRequest>(
      ctx, [](const auto& request) { return NewContractService().GetContractList(true, request); });
}

}  // namespace cv::controller::files
