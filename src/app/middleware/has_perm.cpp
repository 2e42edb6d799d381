#include "app/middleware/has_perm.h"

#include "app/middleware/refuse.h"
#include "app/security/security.h"
#include "framework/http/context.h"

namespace cv::middleware {

http::HandlerFunc HasPerm(std::vector<std::string> perms, Templates templates) {
  return [perms = std::move(perms), templates](http::Context& ctx) {
    if (templates == Templates::kExempt && ctx.PostForm("isTemplate") == "true") return;
    int64_t userId = security::GetAuthUserId(ctx);
    if (userId == 1 || security::HasPerm(userId, perms)) return;
    Refuse(ctx, 601, "权限不足");
  };
}

}  // namespace cv::middleware
