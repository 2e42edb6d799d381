#pragma once
// Who is logged in, and whether a user holds a permission string. The context is taken
// for the callers' convenience and not used: the answer is the same for every request.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/token/session.h"

namespace cv::http {
class Context;
}

namespace cv::security {

// The logged-in user's id; 0 when nobody is logged in.
int64_t GetAuthUserId(const http::Context& ctx);

// The logged-in user's login name; empty when nobody is logged in.
std::string GetAuthUserName(const http::Context& ctx);

// A copy of the logged-in user record; none when nobody is logged in.
std::optional<token::UserTokenResponse> GetAuthUser(const http::Context& ctx);

// Whether the user holds at least one of `perms` through an enabled role and an enabled
// menu. No user passes by id: callers let user 1 through before asking. False for an
// empty list.
bool HasPerm(int64_t userId, const std::vector<std::string>& perms);

}  // namespace cv::security
