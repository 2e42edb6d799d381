/*
 * Wraps the logout handler and logs the logout once the captured reply reports success.
 */
#include "app/middleware/logoutinfor.h"

#include "app/middleware/reply_outcome.h"
#include "app/security/security.h"
#include "app/service/system/logininfor_writes.h"
#include "common/responsewriter/response_writer.h"
#include "framework/http/context.h"

namespace cv::middleware {

http::HandlerFunc LogoutinforMiddleware() {
  return [](http::Context& ctx) {
    // Installed before Next() so that the body the handler writes is there to parse afterwards.
    auto reply = responsewriter::ResponseWriter::InstallOn(ctx);
    std::string userName = security::GetAuthUserName(ctx);
    ctx.Next();
    if (ParseReplyOutcome(reply->Body).code == 200)
      service::system::CreateSysLogininfor(userName, "0", "退出成功", datetime::Datetime::Now());
  };
}

}  // namespace cv::middleware
