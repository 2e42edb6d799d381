#include "app/controller/replies.h"

#include "framework/response/response.h"

namespace cv::controller {

void Fail(http::Context& ctx, std::string msg) { response::NewError().SetMsg(std::move(msg)).Json(ctx); }

void AnswerStatus(http::Context& ctx, const Status& s) {
  if (s) {
    response::NewSuccess().Json(ctx);
  } else {
    Fail(ctx, s.message());
  }
}

}  // namespace cv::controller
