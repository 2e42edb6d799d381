/*
 * Writes the error envelope, then aborts the chain; the caller must still return, as Abort() does
 * not leave its function.
 */
#include "app/middleware/refuse.h"

#include "framework/http/context.h"
#include "framework/response/response.h"

namespace cv::middleware {

void Refuse(http::Context& ctx, int code, std::string msg) {
  response::NewError().SetCode(code).SetMsg(std::move(msg)).Json(ctx);
  ctx.Abort();
}

}  // namespace cv::middleware
