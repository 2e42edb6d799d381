#pragma once
// The login check of the "/api" group.
#include "framework/http/handler.h"

namespace cv::middleware {

// Refuses with code 401 "未登录" when nobody is logged in or the request's "Authorization"
// is not exactly "Bearer " and the current login's token; with code 601 "用户被禁用" when
// the logged-in user was not enabled at login, or is no longer enabled (or no longer
// there) in the user table. Otherwise continues.
http::HandlerFunc AuthMiddleware();

}  // namespace cv::middleware
