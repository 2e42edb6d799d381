#include "app/middleware/auth.h"

#include "app/middleware/refuse.h"
#include "app/security/security.h"
#include "app/service/system/user_service.h"
#include "app/token/login_token.h"
#include "framework/http/context.h"

namespace cv::middleware {

http::HandlerFunc AuthMiddleware() {
  return [](http::Context& ctx) {
    auto user = security::GetAuthUser(ctx);
    // The token is the request's only credential: the loopback port is open to every
    // local program.
    if (!user || user->Token.empty() || !token::SameToken(ctx.GetHeader("Authorization"), "Bearer " + user->Token)) {
      Refuse(ctx, 401, "未登录");
      return;
    }
    // The stored status counts as well as the one at login, so disabling a user (or
    // restoring a database in which it is disabled) takes effect at once.
    if (user->Status != "0") return Refuse(ctx, 601, "用户被禁用");
    auto stored = service::system::NewUserService().GetUserStatus(user->UserId);
    if (!stored) return Refuse(ctx, 500, stored.error());
    if (*stored != "0") Refuse(ctx, 601, "用户被禁用");
  };
}

}  // namespace cv::middleware
