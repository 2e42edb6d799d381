/*
 * Wraps the login handler: keeps the typed user name, captures the reply and turns its outcome
 * into a login-log row.
 */
#include "app/middleware/logininfor.h"

#include "app/dto/login_request.h"
#include "app/middleware/refuse.h"
#include "app/middleware/reply_outcome.h"
#include "app/service/system/logininfor_writes.h"
#include "common/responsewriter/response_writer.h"
#include "framework/http/bind.h"

namespace cv::middleware {

http::HandlerFunc LogininforMiddleware() {
  return [](http::Context& ctx) {
    // The body is held in memory, so the login handler reads it whole again.
    dto::LoginRequest login;
    if (auto s = http::Bind(ctx, login); !s) {
      Refuse(ctx, 400, s.message());
      return;
    }
    auto loginTime = datetime::Datetime::Now();
    // Must come before Next(), or there would be no copy of the handler's reply to parse.
    auto reply = responsewriter::ResponseWriter::InstallOn(ctx);
    ctx.Next();
    auto outcome = ParseReplyOutcome(reply->Body);
    if (outcome.code == 200) {
      service::system::CreateSysLogininfor(login.Username, "0", "登录成功", loginTime);
    } else {
      // A reply that is no envelope parses as code 0, so it is logged as a failure with an empty
      // msg.
      service::system::CreateSysLogininfor(login.Username, "1", outcome.msg, loginTime);
    }
  };
}

}  // namespace cv::middleware
