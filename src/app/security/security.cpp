/*
 * Answers who is logged in from token::GetSession, which takes no context, and hands permission
 * questions to a user service created for each call.
 */
#include "app/security/security.h"

#include "app/service/system/user_service.h"

namespace cv::security {

int64_t GetAuthUserId(const http::Context&) {
  auto user = token::GetSession();
  // The 0 for no session stays distinct from the administrator's id 1.
  return user ? user->UserId : 0;
}

std::string GetAuthUserName(const http::Context&) {
  auto user = token::GetSession();
  return user ? user->UserName : std::string();
}

std::optional<token::UserTokenResponse> GetAuthUser(const http::Context&) { return token::GetSession(); }

bool HasPerm(int64_t userId, const std::vector<std::string>& perms) {
  return service::system::NewUserService().UserHasPerms(userId, perms);
}

}  // namespace cv::security
