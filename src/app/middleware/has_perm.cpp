/*
 * Builds the permission check of a route, which refuses only when no exemption or permission
 * applies.
 */
#include "app/middleware/has_perm.h"

#include "app/middleware/refuse.h"
#include "app/security/administrator.h"
#include "app/security/security.h"
#include "framework/http/context.h"

namespace cv::middleware {

http::HandlerFunc HasPerm(std::vector<std::string> perms, Templates templates, OwnRequest own) {
  return [perms = std::move(perms), templates, own](http::Context& ctx) {
    if (templates == Templates::kExempt && ctx.PostForm("isTemplate") == "true") return;
    int64_t userId = security::GetAuthUserId(ctx);
    if (userId == security::kAdministratorUserId || security::HasPerm(userId, perms)) return;
    // Tried last, because the test may itself look up the user, as OwnAvatarFile does.
    if (own && own(ctx)) return;
    Refuse(ctx, 601, "权限不足");
  };
}

}  // namespace cv::middleware
