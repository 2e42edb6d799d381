/*
 * Compares an id or file name in the request with the login; missing or malformed input gives
 * false, which leaves HasPerm to refuse.
 */
#include "app/middleware/own_request.h"

#include <algorithm>

#include "app/security/security.h"
#include "app/service/system/user_service.h"
#include "common/utils/int_slice.h"
#include "framework/http/context.h"

namespace cv::middleware {

// An id of 0 or below never matches, even if the login's id is 0 too.
static bool IsLoggedInUser(const http::Context& ctx, int64_t userId) {
  return userId > 0 && userId == security::GetAuthUserId(ctx);
}

bool OwnUserInPath(const http::Context& ctx) {
  auto ids = utils::StringToIntSlice(ctx.Param("userId"), "");
  return ids && ids->size() == 1 && IsLoggedInUser(ctx, ids->front());
}

bool OwnUserInBody(const http::Context& ctx) {
  auto body = ctx.JSONBody();
  if (!body || !body->is_object()) return false;
  auto id = body->find("userId");
  return id != body->end() && id->is_number_integer() && IsLoggedInUser(ctx, id->get<int64_t>());
}

// A stored file address as one spelling: slashes, no leading "/".
static std::string Spelled(std::string path) {
  // "\a\b.png" and "a/b.png" both become "a/b.png"; just one leading slash is dropped.
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.starts_with('/')) path.erase(0, 1);
  return path;
}

bool OwnAvatarFile(const http::Context& ctx) {
  int64_t userId = security::GetAuthUserId(ctx);
  if (userId <= 0) return false;
  auto user = service::system::NewUserService().GetUserByUserId(userId);
  // Without the empty() test, a request with no filename would match a user who has no avatar.
  return user && !user->Avatar.empty() && Spelled(ctx.Query("filename")) == Spelled(user->Avatar);
}

}  // namespace cv::middleware
