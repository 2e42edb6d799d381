/*
 * Writes the database handlers' two answers: a bare three-key object, and the envelope's error.
 */
#include "app/controller/database/plain_reply.h"

#include "framework/http/context.h"
#include "framework/response/response.h"

namespace cv::controller::database {

void ReplyPlain(http::Context& ctx, int code, nlohmann::json data, std::string msg) {
  // A failure sent with code 500 still travels under HTTP status 200.
  ctx.JSON(200, nlohmann::json{{"code", code}, {"data", std::move(data)}, {"msg", std::move(msg)}});
}

void Fail(http::Context& ctx, std::string msg) { response::NewError().SetMsg(std::move(msg)).Json(ctx); }

}  // namespace cv::controller::database
