#include <nlohmann/json.hpp>

#include "framework/http/context.h"
#include "framework/response/response.h"

namespace cv::response {

void Response::Json(http::Context& ctx) const { ctx.JSON(Status, Body()); }

}  // namespace cv::response
