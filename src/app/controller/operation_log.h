#pragma once
// The operation-log row of a handler whose change has succeeded, written for the logged-in
// operator of the request.
#include <cstdint>
#include <string>

#include "app/service/system/oper_log_writer.h"

namespace cv::http {
class Context;
}

namespace cv::controller {

// WriteOperLog with the name of the request's logged-in user.
void LogOperation(const http::Context& ctx, std::string title, int64_t businessType);

}  // namespace cv::controller
