/*
 * Takes the operator's name from the request, so callers supply only the title and the kind, and
 * gives them no result to check.
 */
#include "app/controller/operation_log.h"

#include "app/security/security.h"

namespace cv::controller {

void LogOperation(const http::Context& ctx, std::string title, int64_t businessType) {
  service::system::WriteOperLog(security::GetAuthUserName(ctx), std::move(title), businessType);
}

}  // namespace cv::controller
